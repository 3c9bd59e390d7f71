#pragma once
// Fades the music source on its own object in over the first second of its scene.

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class musicRampUp : public eng::Component {
 public:
  void OnStart() override;
  void OnPhysicsStep() override;

  FK_COMPONENT(musicRampUp)

 private:
  eng::Ref<eng::AudioSource> myAudio;
  float startTime_ = 0;
};

}  // namespace fk
