/*
 * Converts key codes to and from names, checks stored ints, and turns axis names into indexes. One
 * table in enumeration order serves both directions: KeyCodeName indexes it, and KeyCodeFromName
 * searches a map built from it. A new key therefore has to go into the enumeration and the table
 * at the same position.
 */
#include "platform/input/key_code.h"

#include <array>
#include <string>
#include <unordered_map>

namespace eng {
namespace {

// Written out once, in the enumeration's order; checked against it at start-up below.
constexpr std::array<std::string_view, kKeyCodeCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "Space", "Return", "Escape",
    "LeftShift", "RightShift",
    "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Comma", "Period", "Slash", "Backslash", "Minus", "Equals", "Semicolon", "Quote", "LeftBracket",
    "RightBracket", "BackQuote",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8",
    "Keypad9", "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "KeypadEquals",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3", "JoystickButton4",
    "JoystickButton5", "JoystickButton6", "JoystickButton7", "JoystickButton8", "JoystickButton9",
    "JoystickButton10", "JoystickButton11", "JoystickButton12", "JoystickButton13", "JoystickButton14",
    "JoystickButton15", "JoystickButton16", "JoystickButton17", "JoystickButton18", "JoystickButton19",
};

// These hold at compile time. A name left out ahead of Space would move "Return" to its index, and
// a table that is too short ends in empty views, which the last check catches.
static_assert(kNames[ToInt(KeyCode::Space)] == "Space");
static_assert(kNames[ToInt(KeyCode::Mouse0)] == "Mouse0");
static_assert(kNames[ToInt(KeyCode::JoystickButton0)] == "JoystickButton0");
static_assert(kNames[kKeyCodeCount - 1] == "JoystickButton19");

const std::unordered_map<std::string_view, KeyCode>& ByName() {
  // Built on first use and then kept. The views used as keys stay valid because they point at
  // string literals.
  static const auto map = [] {
    std::unordered_map<std::string_view, KeyCode> m;
    for (int i = 0; i < kKeyCodeCount; ++i) m.emplace(kNames[static_cast<size_t>(i)], static_cast<KeyCode>(i));
    return m;
  }();
  return map;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromInt(int value) {
  if (value < 0 || value >= kKeyCodeCount) return std::nullopt;
  return static_cast<KeyCode>(value);
}

std::string_view KeyCodeName(KeyCode key) {
  const int i = ToInt(key);
  // None is shut out here although KeyCodeFromName accepts "None", so that code does not survive a
  // round trip through its name.
  if (i <= 0 || i >= kKeyCodeCount) return {};
  return kNames[static_cast<size_t>(i)];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const auto& map = ByName();
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

std::optional<int> AxisIndexFromName(std::string_view name) {
  // The length test comes first, so reading characters 4 and 5 is in range. "Axis07" gives n = 7
  // and index 6; "Axis1", "Axis00" and "Axis29" give nothing.
  if (name.size() != 6 || name.substr(0, 4) != "Axis") return std::nullopt;
  const char a = name[4], b = name[5];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  const int n = (a - '0') * 10 + (b - '0');
  if (n < 1 || n > kAxisCount) return std::nullopt;
  return n - 1;
}

}  // namespace eng
