#include "platform/hud/hud_button.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace eng {

void HudButton::Describe(ClassBuilder<HudButton>& c) {
  c.Field("onClick", &HudButton::onClick).Field("isEnabled", &HudButton::isEnabled).Method("Click", &HudButton::Click);
}

void HudButton::Click() {
  if (!isEnabled || !IsActiveAndEnabled()) return;
  ++clicks_;
  // A copy: a bound method may change this button's bindings or destroy it.
  const std::vector<MethodBinding> bindings = onClick;
  const std::string name = Object().GetName();
  for (const MethodBinding& b : bindings) {
    if (!b.IsSet()) continue;
    if (!b.Invoke()) Log::Warning("button '" + name + "': nothing answered \"" + b.method + "\"");
  }
}

}  // namespace eng
