#pragma once
// The movement touch pad of the play scene: a drag steers the creature through the input hub's
// touchX (added to the horizontal axis); the press marks the touch active, the release stops.

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/platformer/input_hub.h"
#include "player/drag_steering.h"

namespace fk {

class TouchInput : public eng::Component {
  FK_COMPONENT(TouchInput)

 public:
  // ---- fields as the scene sets them ----
  eng::Ref<eng::InputHub> movementScript;
  int maxRange = 100;  // screen pixels
  DragSteering steering;

  // ---- the UI kit's events of the pad ----
  void OnPress(bool pressed);
  void OnDrag(eng::Vector2 dragData);
};

}  // namespace fk
