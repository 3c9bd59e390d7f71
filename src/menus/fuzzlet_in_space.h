#pragma once
// A decorative creature that drifts across a space backdrop, spinning, purring once a pass.

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class fuzzletInSpace : public eng::Component {
  FK_COMPONENT(fuzzletInSpace)

 public:
  int direction = -1;  // -1 or +1: the side it enters from next; flips each pass
  eng::ObjectRef rotator;
  eng::Ref<eng::Animator> myAnim;
  eng::Ref<eng::AudioSource> myAudio;

  void OnStart() override;
  // One drift across, from the side of `direction` to the other.
  void NextPass();
  void Purr();
};

}  // namespace fk
