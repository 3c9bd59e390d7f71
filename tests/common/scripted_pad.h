#pragma once
// Test input through the engine's own input layer: a backend whose keys and axes the test sets
// between frames. Keys in `down` are held and went down in every frame they stay there; keys in
// `held` are held, going down and up only when the test adds or removes them.

#include <map>
#include <set>
#include <string>

#include "platform/input/input_frame.h"
#include "platform/input/key_code.h"

namespace fktest {

class ScriptedPad : public eng::InputBackend {
 public:
  void Sample(int64_t, eng::RawInputFrame& out) override {
    out.held.reset();
    out.pressed.reset();
    out.released.reset();
    for (int code : held) out.held.set(static_cast<size_t>(code));
    for (int code : down) {
      out.held.set(static_cast<size_t>(code));
      out.pressed.set(static_cast<size_t>(code));
    }
    out.axes.fill(0.0f);
    for (const auto& [name, value] : axes) {
      if (auto index = eng::AxisIndexFromName(name)) out.axes[static_cast<size_t>(*index)] = value;
    }
  }
  static int Code(const std::string& name) { return static_cast<int>(*eng::KeyCodeFromName(name)); }

  std::map<std::string, float> axes;  // "Axis01" to "Axis28"
  std::set<int> down;
  std::set<int> held;
};

}  // namespace fktest
