#pragma once
// On the creature's animated sprite: the animation events that end a jump's rise and the
// wall bump.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fk {

class PlayerController;

class FuzzletAnimation : public eng::Component {
  FK_COMPONENT(FuzzletAnimation)

 public:
  eng::Ref<PlayerController> pcScript;

  // Cross-fades "falling" (0.1) while the creature's animation is a jump.
  void JumpEnding();
  // Plays "idle".
  void FinishHitWall();
};

}  // namespace fk
