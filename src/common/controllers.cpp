/*
 * Loads the player's stored key and gamepad bindings and answers whether a gamepad binding was
 * pressed, released or is held. LoadControls turns the stored texts into key codes and axis names,
 * with a built-in fallback for a text that cannot be used. Joystick and JoystickHeld then look up
 * a binding by its index and read the current input through BindingInput. The same index selects
 * the stored key, the keyboard field and the gamepad table entry, so their orders have to agree.
 */
#include "common/controllers.h"

#include "common/stored_keys.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"

namespace fk {

namespace {

constexpr float kAxisThreshold = 0.5f;
// Axis names run from Axis01 to Axis28, while the gamepad buttons below count from 0 to 19.
constexpr int kAxisCount = 28;
constexpr int kJoystickButtonCount = 20;
constexpr std::string_view kButtonPrefix = "Button";
constexpr std::string_view kJoystickPrefix = "Joystick";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The engine's input layer, the one input the bindings read (tests drive it through a backend).
class EngineBindingInput final : public BindingInput {
 public:
  std::optional<int> KeyCodeFromName(std::string_view name) const override {
    auto code = eng::KeyCodeFromName(name);
    if (!code) return std::nullopt;
    return static_cast<int>(*code);
  }
  float GetAxis(std::string_view axisName) const override { return eng::Input::GetAxisRaw(axisName); }
  float GetAxisLastFrame(std::string_view axisName) const override { return eng::Input::GetAxisLastFrame(axisName); }
  // An integer that matches no key code reads as not pressed, here and in the two methods below,
  // so the engine is not asked about it.
  bool GetKey(int keyCode) const override {
    auto code = eng::KeyCodeFromInt(keyCode);
    return code && eng::Input::GetKey(*code);
  }
  bool GetKeyDown(int keyCode) const override {
    auto code = eng::KeyCodeFromInt(keyCode);
    return code && eng::Input::GetKeyDown(*code);
  }
  bool GetKeyUp(int keyCode) const override {
    auto code = eng::KeyCodeFromInt(keyCode);
    return code && eng::Input::GetKeyUp(*code);
  }
};

}  // namespace

// Returns null when there is no current engine or it has no input service, so callers check before
// reading. The adapter holds no state, which lets one static instance serve whichever engine is
// current.
const BindingInput* CurrentBindingInput() {
  eng::Engine* engine = eng::Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  static EngineBindingInput engineInput;
  return engine->GetService<eng::InputSystem>() ? &engineInput : nullptr;
}

// The number needs exactly two digits: "Axis07" passes, while "Axis7", "Axis00" and "Axis29" do
// not.
bool IsAxisName(std::string_view name) {
  if (name.size() != 6 || name.substr(0, 4) != "Axis" || !IsDigit(name[4]) || !IsDigit(name[5])) return false;
  const int number = (name[4] - '0') * 10 + (name[5] - '0');
  return number >= 1 && number <= kAxisCount;
}

// Reads the two stored forms. "Axis05 -" gives direction -1 and axis "Axis05"; "Button7" gives
// direction 0 and the key name "JoystickButton7". Direction 0 is what marks a button for the code
// that uses the result.
std::optional<JoystickBinding> ParseJoystickText(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const char last = text.back();
  if (last == '-' || last == '+') {
    // Eight characters are the six of the axis name, one space and the sign.
    if (text.size() != 8 || text[6] != ' ' || !IsAxisName(text.substr(0, 6))) return std::nullopt;
    return JoystickBinding{last == '-' ? -1 : 1, std::string(text.substr(0, 6)), {}};
  }
  if (text.substr(0, kButtonPrefix.size()) != kButtonPrefix) return std::nullopt;
  const std::string_view digits = text.substr(kButtonPrefix.size());
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // Refuses "Button20" and above, and a leading zero as in "Button07", so each button has a single
  // spelling.
  if (number >= kJoystickButtonCount || (digits.size() == 2 && digits[0] == '0')) return std::nullopt;
  return JoystickBinding{0, {}, std::string(kJoystickPrefix) + std::string(text)};
}

// The comparison is strict: with a threshold of 0.5, a stick at exactly 0.5 does not fire.
bool AxisBindingFires(float value, int direction, float threshold) {
  if (direction == -1) return value < -threshold;
  if (direction == 1) return value > threshold;
  return false;
}

// Gives an axis the press and release moments of a button by comparing two frames. With direction
// 1 and threshold 0.5, going from 0.3 to 0.7 is a press and the way back is a release; staying at
// 0.7 is neither. A jump from -0.8 to 0.8 releases direction -1 and presses direction 1 in the
// same frame.
bool AxisBindingEdge(float now, float lastFrame, int direction, float threshold, bool release) {
  const bool past = AxisBindingFires(now, direction, threshold);
  const bool wasPast = AxisBindingFires(lastFrame, direction, threshold);
  return release ? wasPast && !past : past && !wasPast;
}

void Controllers::Describe(eng::ClassBuilder<Controllers>& c) {
  c.Method("LoadControls", &Controllers::LoadControls);
}

// The tables exist from construction on, so the methods below use the pointer without a null
// check.
Controllers::Controllers() : gamepadTables(std::make_shared<GamepadTables>()) {}

// A copy (from a template) gets tables of its own: its holders are not the original's.
Controllers::Controllers(const Controllers& other)
    : eng::Component(other),
      k_left(other.k_left), k_right(other.k_right), k_up(other.k_up), k_down(other.k_down),
      k_jump(other.k_jump), k_shields(other.k_shields), k_sonic(other.k_sonic), k_zoom(other.k_zoom),
      k_menu(other.k_menu),
      gamepadTables(std::make_shared<GamepadTables>(*other.gamepadTables)) {}

void Controllers::OnCreate() { LoadControls(); }

namespace {
// The keyboard fields in binding index order.
constexpr std::array<int Controllers::*, kBindingCount> kKeyFields{
    &Controllers::k_left,  &Controllers::k_right, &Controllers::k_up,   &Controllers::k_down, &Controllers::k_jump,
    &Controllers::k_shields, &Controllers::k_sonic, &Controllers::k_zoom, &Controllers::k_menu};
}  // namespace

// An index out of range gives kNoKey. The order of kKeyFields has to match keys::kKeyboardBinding,
// since LoadControls fills both by the same index.
int Controllers::KeyOf(int index) const {
  if (index < 0 || index >= kBindingCount) return kNoKey;
  return this->*kKeyFields[static_cast<size_t>(index)];
}

// Can be called again after the stored bindings change, as each call rereads all of them.
void Controllers::LoadControls() {
  const BindingInput* input = CurrentBindingInput();
  if (input == nullptr) eng::Log::Warning("controllers: no input service; keyboard keys stay unbound");

  for (int i = 0; i < kBindingCount; ++i) {
    const keys::StringKey& key = keys::kKeyboardBinding[static_cast<size_t>(i)];
    int& field = this->*kKeyFields[static_cast<size_t>(i)];
    // Cleared first, so a reload without an input service, or with a fallback that names no key,
    // does not leave the old key bound.
    field = kNoKey;
    if (input == nullptr) continue;
    const std::string text = Read(key);
    std::optional<int> code = input->KeyCodeFromName(text);
    if (!code) {
      eng::Log::Warning("controllers: stored \"" + std::string(key.name) + "\" = \"" + text +
                        "\" names no key; using \"" + key.fallback + "\"");
      code = input->KeyCodeFromName(key.fallback);
    }
    if (code) field = *code;
  }

  // The tables are rewritten in place and not replaced, so whoever shares this pointer sees the
  // new bindings.
  GamepadTables& tables = *gamepadTables;
  for (int i = 0; i < kBindingCount; ++i) {
    const keys::StringKey& key = keys::kJoystickBinding[static_cast<size_t>(i)];
    const std::string text = Read(key);
    std::optional<JoystickBinding> binding = ParseJoystickText(text);
    std::optional<int> button;
    if (binding && binding->direction == 0 && input != nullptr) {
      button = input->KeyCodeFromName(binding->buttonName);
      // The text had the right form, but the engine knows no such button; dropping the binding
      // sends it to the fallback below.
      if (!button) binding.reset();
    }
    if (!binding) {
      eng::Log::Warning("controllers: stored \"" + std::string(key.name) + "\" = \"" + text +
                        "\" is no gamepad input; using \"" + key.fallback + "\"");
      // The result is used without a check, so each fallback in keys::kJoystickBinding must be a
      // text that ParseJoystickText accepts.
      binding = ParseJoystickText(key.fallback);
      if (binding->direction == 0 && input != nullptr) button = input->KeyCodeFromName(binding->buttonName);
    }
    const size_t at = static_cast<size_t>(i);
    // The direction decides which table counts: Joystick and JoystickHeld read j_input only for 0
    // and j_inputAxis only for -1 or 1, so an old entry in the other table has no effect.
    tables.j_inputVal[at] = binding->direction;
    // An axis entry leaves the button entry as it was, and a button entry the axis name.
    if (binding->direction != 0) {
      tables.j_inputAxis[at] = binding->axis;
    } else {
      tables.j_input[at] = button.value_or(kNoKey);
    }
  }
}

// Reports a change, not a state: true in the frame of the press, or of the release when keyUpCheck
// is set. A bad index or a missing input service reads as no input.
bool Controllers::Joystick(int theInput, bool keyUpCheck) const {
  if (theInput < 0 || theInput >= kBindingCount) return false;
  const BindingInput* input = CurrentBindingInput();
  if (input == nullptr) return false;
  const GamepadTables& tables = *gamepadTables;
  const size_t at = static_cast<size_t>(theInput);
  switch (tables.j_inputVal[at]) {
    case -1:
    case 1: {
      const std::string& axis = tables.j_inputAxis[at];
      return AxisBindingEdge(input->GetAxis(axis), input->GetAxisLastFrame(axis), tables.j_inputVal[at],
                             kAxisThreshold, keyUpCheck);
    }
    case 0:
      if (tables.j_input[at] == kNoKey) return false;
      return keyUpCheck ? input->GetKeyUp(tables.j_input[at]) : input->GetKeyDown(tables.j_input[at]);
    default:
      return false;
  }
}

// Unlike Joystick, this looks at the current frame alone and stays true for as long as the button
// is down or the stick is past the threshold.
bool Controllers::JoystickHeld(int theInput) const {
  if (theInput < 0 || theInput >= kBindingCount) return false;
  const BindingInput* input = CurrentBindingInput();
  if (input == nullptr) return false;
  const GamepadTables& tables = *gamepadTables;
  const size_t at = static_cast<size_t>(theInput);
  const int direction = tables.j_inputVal[at];
  if (direction == 0) return tables.j_input[at] != kNoKey && input->GetKey(tables.j_input[at]);
  return AxisBindingFires(input->GetAxis(tables.j_inputAxis[at]), direction, kAxisThreshold);
}

// The fallback is only returned, not stored, so a bad stored name is warned about again on the
// next call.
std::string Controllers::HorizontalAxisName() {
  std::string name = Read(keys::kHorizontal);
  if (!IsAxisName(name)) {
    eng::Log::Warning("controllers: stored \"Horizontal\" = \"" + name + "\" is no engine axis; using \"" +
                      keys::kHorizontal.fallback + "\"");
    name = keys::kHorizontal.fallback;
  }
  return name;
}

}  // namespace fk
