#pragma once
// A text input: while it has the focus it takes the typed characters (a backspace deletes the
// last character, a return or the Return or keypad Enter key submits). Submitting calls the
// bound method with its literal argument, or with the typed text when the binding has none.
// A press on the input's widget gives it the focus; a press elsewhere takes it away.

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

  void OnFrame() override;
  void OnDisable() override;

 private:
  void RefreshLabel();
};

}  // namespace eng
