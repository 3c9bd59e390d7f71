#pragma once
// A button: a click (press and release on its widget) calls each bound method with its
// literal argument. Needs a HudWidget on the same object for its area.
//
// Scene data: {"type": "HudButton", "fields": {"onClick": [
//     {"target": {"ref": "menu"}, "method": "SelectLevel", "arg": 3}]}}

#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_types.h"

namespace eng {

class HudButton : public Component {
  FK_COMPONENT(HudButton)

 public:
  std::vector<MethodBinding> onClick;
  bool isEnabled = true;

  // What a click does; also callable by name ("Click").
  void Click();
  int ClickCount() const { return clicks_; }

 private:
  int clicks_ = 0;
};

}  // namespace eng
