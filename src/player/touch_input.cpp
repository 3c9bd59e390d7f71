/*
 * Passes the pad's presses and drags to the steering and its result to the input hub: a press
 * hands over the event's x, drags write touchX, and a release sets direction and touchX back to 0.
 */
#include "player/touch_input.h"

#include "platform/hud/hud_system.h"

namespace fk {

void TouchInput::Describe(eng::ClassBuilder<TouchInput>& c) {
  c.Field("movementScript", &TouchInput::movementScript)
      .Required()
      .Field("maxRange", &TouchInput::maxRange)
      .Method("OnPress", &TouchInput::OnPress)
      .Method("OnDrag", &TouchInput::OnDrag);
}

void TouchInput::OnPress(bool pressed) {
  eng::InputHub* hub = movementScript.Get();
  if (pressed) {
    if (hub) hub->touchActive = true;
    steering.Press(eng::Hud::LastEventPosition().x);
    return;
  }
  steering.currentDir = 0;
  if (hub) {
    hub->touchActive = false;
    hub->touchX = 0;
  }
}

void TouchInput::OnDrag(eng::Vector2 dragData) {
  // The steering follows the drag even with no hub set; only the write of touchX is skipped.
  const DragSteering::Step step = steering.Drag(dragData.x, maxRange);
  if (eng::InputHub* hub = movementScript.Get()) hub->touchX = step.touchX;
}

}  // namespace fk
