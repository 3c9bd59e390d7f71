#pragma once
// A text input: while it has the focus it takes the typed characters (a backspace deletes the
// last character, a return or the Return or keypad Enter key submits). Submitting calls the
// bound method with its literal argument, or with the typed text when the binding has none.
// A press on the input's widget gives it the focus; a press elsewhere takes it away.
// While it has the focus a caret blinks at the insertion point (the end of the value) on
// real time, so it goes on blinking while the game is paused; it is solid again after each
// change and each new focus, and absent without the focus.

#include <string>

#include "platform/core/component.h"
#include "platform/core/field_types.h"

namespace eng {

class HudLabel;

class HudTextInput : public Component {
  FK_COMPONENT(HudTextInput)

 public:
  std::string value;
  Ref<HudLabel> label;      // shows the value (optional)
  int characterLimit = 0;   // 0 = none; counted in characters, not bytes
  MethodBinding onSubmit;

  bool IsSelected() const;
  void SetSelected(bool selected);
  void SetValue(std::string text);
  void Submit();

  // The insertion point, in characters from the start of the value.
  size_t CaretIndex() const;
  // Whether the caret is drawn this frame: focused and in the lit half of the blink.
  bool CaretShown() const;
  // Starts the blink over with the caret lit (on a new focus and on each change).
  void RestartCaret();
  static constexpr double kCaretBlinkSeconds = 0.5;  // lit, then dark, for this long each

  void OnFrame() override;
  void OnDisable() override;

 private:
  void RefreshLabel();

  double caretFrom_ = 0;  // unscaled time the blink started
};

}  // namespace eng
