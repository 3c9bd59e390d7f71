#pragma once
// The message box: one HUD text between two lines on a background, popped in and out with
// scale tweens. A play scene has two (the box and the short box); each needs its own pair of
// tween ids, since ids are global.

#include "common/message_box.h"
#include <string>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class ShowGeneralMessage : public eng::Component, public MessageBox {
 public:
  // ---- fields as the scene sets them ----
  eng::Ref<eng::HudLabel> theText;
  eng::ObjectRef background;
  eng::ObjectRef lineUpper, lineLower;
  int tweenShowID = 0;  // tween id of the show; the hide kills it (any int, distinct from the hide's)
  int tweenHideID = 0;  // tween id of the hide; a new show kills it

  // ---- operations ----
  // Shows newText at once, replacing whatever is shown; with autoClose a hide follows 1 s later
  // (not cancelled by later calls: it hides whatever is shown then). "\\n" in the text breaks.
  void ShowMessage(std::string newText, bool autoClose) override;
  void HideMessage() override;
  // Deactivates the parts at once; the end of every hide.
  void CompleteHideMessage();

  // Turns each backslash-n pair into a line break.
  static std::string WithLineBreaks(std::string text);

  FK_COMPONENT(ShowGeneralMessage)
};

}  // namespace fk
