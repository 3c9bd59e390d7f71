/*
 * Turns a touch pad's drags into two movement values on the input hub, with steering holding the
 * drag state between events. A press gives steering its starting x, and a release sets the main
 * movement to 0.
 */
#include "player/touch_input_tutorial.h"

#include "platform/hud/hud_system.h"

namespace fk {

void TouchInputTutorial::Describe(eng::ClassBuilder<TouchInputTutorial>& c) {
  c.Field("movementScript", &TouchInputTutorial::movementScript)
      .Field("maxRange", &TouchInputTutorial::maxRange)
      .Method("OnPress", &TouchInputTutorial::OnPress)
      .Method("OnDrag", &TouchInputTutorial::OnDrag);
}

void TouchInputTutorial::OnPress(bool pressed) {
  if (pressed) {
    steering.Press(eng::Hud::LastEventPosition().x);
    return;
  }
  steering.currentDir = 0;
  if (eng::InputHub* hub = movementScript.Get()) hub->SetMoveX(0);
}

void TouchInputTutorial::OnDrag(eng::Vector2 dragData) {
  const DragSteering::Step step = steering.Drag(dragData.x, maxRange);
  if (eng::InputHub* hub = movementScript.Get()) {
    hub->SetMoveX(static_cast<float>(step.direction));
    // currentDir is read after Drag, so it already counts this event.
    hub->SetSecondaryMoveX(static_cast<float>(steering.currentDir));
  }
}

}  // namespace fk
