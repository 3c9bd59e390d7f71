#pragma once
// Small helpers the story scenes' actors share: each handler shows or hides one object or
// plays one sound, and every reference may be missing.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk::story {

inline void SetActive(const eng::ObjectRef& o, bool active) {
  if (eng::SceneObject* s = o.Get()) s->SetActive(active);
}
inline void PlayOnce(const eng::Ref<eng::AudioSource>& source, const eng::AudioClip& clip) {
  if (eng::AudioSource* audio = source.Get(); audio && clip) audio->PlayOneShot(clip);
}
inline void Play(const eng::Ref<eng::AudioSource>& source) {
  if (eng::AudioSource* audio = source.Get()) audio->Play();
}

}  // namespace fk::story
