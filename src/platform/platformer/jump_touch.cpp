/*
 * Turns the pad's press and release into paired jump and interact signals on the input hub. A
 * press also restores the ability buttons, even when no hub is set.
 */
#include "platform/platformer/jump_touch.h"

#include "platform/core/scene_object.h"
#include "platform/platformer/input_hub.h"

namespace eng {

void JumpTouch::Describe(ClassBuilder<JumpTouch>& c) {
  c.Field("jumpScript", &JumpTouch::jumpScript)
      .Required()
      .Field("shieldButton", &JumpTouch::shieldButton)
      .Field("sonicButton", &JumpTouch::sonicButton)
      .Method("OnPress", &JumpTouch::OnPress);
}

void JumpTouch::OnPress(bool pressed) {
  InputHub* hub = jumpScript.Get();
  if (pressed) {
    if (hub != nullptr) {
      hub->SignalJumpDown();
      hub->SignalInteractDown();
    }
    // A touch after gamepad play: the touch ability buttons come back.
    if (SceneObject* shield = shieldButton.Get(); shield != nullptr && !shield->ActiveSelf()) {
      // The shield button's state decides for both: while it is active, the sonic button is left
      // as it is.
      shield->SetActive(true);
      if (SceneObject* sonic = sonicButton.Get()) sonic->SetActive(true);
    }
  } else if (hub != nullptr) {
    hub->SignalJumpUp();
    hub->SignalInteractUp();
  }
}

}  // namespace eng
