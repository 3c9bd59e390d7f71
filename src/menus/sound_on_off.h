#pragma once
// Applies the stored "audio" setting to the scene's audio listener: "off" disables it, which
// mutes every sound of the scene.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class SoundOnOff : public eng::Component {
  FK_COMPONENT(SoundOnOff)

 public:
  eng::Ref<eng::AudioListener> myAudio;

  // Applies the stored value now (the title menu's audio page calls it after each change).
  void UpdateSound();

  void OnStart() override;
};

}  // namespace fk
