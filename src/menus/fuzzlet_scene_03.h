#pragma once
// Cut scene 3's Fuzzlet: falls, lands, jumps and purrs by animation events.

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class Fuzzlet_Scene03 : public eng::Component {
  FK_COMPONENT(Fuzzlet_Scene03)

 public:
  eng::Ref<eng::Animator> myAnim;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip crashSound, purrSound, screachSound;  // the clips call handlers that play none
  eng::ObjectRef shadow, smokeObject;

  void LandAnim();
  void JumpAnim();
  void PurrNow();
  void ShowSmoke();
  void ScreachNow() {}
  void PlayCrashSound() {}

  void OnStart() override;
};

}  // namespace fk
