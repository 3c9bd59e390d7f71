#pragma once
// The jump touch pad: a press signals jump and interact down to the input hub (and brings
// back the ability buttons that a gamepad hid); a release signals them up.

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace eng {

class InputHub;

class JumpTouch : public Component {
  FK_COMPONENT(JumpTouch)
 public:
  // ---- fields as the scene sets them ----
  Ref<InputHub> jumpScript;
  ObjectRef shieldButton;
  ObjectRef sonicButton;

  // ---- operations ----
  // The UI kit's press event of the pad.
  void OnPress(bool pressed);
};

}  // namespace eng
