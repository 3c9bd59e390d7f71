#pragma once
// Key codes in a fixed numeric order: letters, digits, arrows, Space, Return, Escape, the
// shifts and the other modifier and editing keys, function keys, punctuation, the keypad,
// mouse buttons, then the joystick buttons. The order is part of the contract: the game
// stores codes as ints and scans "every key code below the joystick buttons" in ascending
// order, and the preferences store keeps them by name ("LeftArrow", "Space", "Z",
// "Mouse0", "JoystickButton0").

#include <optional>
#include <string_view>

namespace eng {

enum class KeyCode : int {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, RightArrow, LeftArrow,
  Space, Return, Escape,
  LeftShift, RightShift,
  LeftControl, RightControl, LeftAlt, RightAlt,
  Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Comma, Period, Slash, Backslash, Minus, Equals, Semicolon, Quote, LeftBracket, RightBracket, BackQuote,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadEquals,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
  JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
  JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
  JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kJoystickButtonCount = 20;
inline constexpr int kMouseButtonCount = 7;
inline constexpr int kAxisCount = 28;  // "Axis01" to "Axis28"

constexpr int ToInt(KeyCode k) { return static_cast<int>(k); }
// A valid code from a stored int, or nothing (stored values are range-checked by readers).
std::optional<KeyCode> KeyCodeFromInt(int value);

// The key's name; "" for None and for out-of-range values.
std::string_view KeyCodeName(KeyCode key);
// Exact, case-sensitive names as KeyCodeName gives them; "None" is a valid name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

constexpr KeyCode JoystickButton(int index) { return static_cast<KeyCode>(ToInt(KeyCode::JoystickButton0) + index); }
constexpr KeyCode MouseButton(int index) { return static_cast<KeyCode>(ToInt(KeyCode::Mouse0) + index); }
constexpr bool IsJoystickButton(KeyCode k) {
  return ToInt(k) >= ToInt(KeyCode::JoystickButton0) && ToInt(k) < ToInt(KeyCode::Count);
}
constexpr bool IsMouseButton(KeyCode k) { return ToInt(k) >= ToInt(KeyCode::Mouse0) && ToInt(k) <= ToInt(KeyCode::Mouse6); }

// "Axis01".."Axis28" to 0..27; nothing for any other text.
std::optional<int> AxisIndexFromName(std::string_view name);

}  // namespace eng
