#pragma once
// The movement touch pad of the tutorial scenes: the same drag rule, but the steering goes to
// the input hub's touch-mode movement (SetMoveX, SetSecondaryMoveX) rather than touchX.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/platformer/input_hub.h"
#include "player/drag_steering.h"

namespace fk {

class TouchInputTutorial : public eng::Component {
  FK_COMPONENT(TouchInputTutorial)

 public:
  eng::Ref<eng::InputHub> movementScript;
  int maxRange = 100;  // screen pixels
  DragSteering steering;

  void OnPress(bool pressed);
  void OnDrag(eng::Vector2 dragData);
};

}  // namespace fk
