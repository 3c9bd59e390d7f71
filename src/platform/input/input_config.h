#pragma once
// The input configuration (assets/input/input.json): the named virtual axes and buttons the
// game reads, and the mapping of keyboard keys onto the gamepad's axes and buttons so that the
// whole game can be played with a keyboard.
//
// {
//   "deadZone": 0.1,                       gamepad axes inside this read 0
//   "keyboardToGamepad": {
//     "axes":    [{"axis": "Axis01", "negative": "LeftArrow", "positive": "RightArrow"}],
//     "buttons": [{"button": "JoystickButton0", "keys": ["Space"]}]
//   },
//   "axes":    [{"name": "Vertical", "axis": "Axis02", "invert": true,
//                "negative": "S", "positive": "W"}],      axis and keys both optional
//   "buttons": [{"name": "Jump", "keys": ["JoystickButton0", "Return"]}]
// }
//
// A virtual axis reads the source with the largest magnitude: its gamepad axis (after the
// keyboard mapping) or its own key pair (-1, 0 or +1).

#include <string>
#include <string_view>
#include <vector>

#include "platform/input/key_code.h"

namespace eng {

struct VirtualAxis {
  std::string name;
  int axis = -1;  // 0..27, or -1 for none
  bool invert = false;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
};

struct VirtualButton {
  std::string name;
  std::vector<KeyCode> keys;
};

struct KeyboardAxisMapping {
  int axis = 0;
  KeyCode negative = KeyCode::None;
  KeyCode positive = KeyCode::None;
};

struct KeyboardButtonMapping {
  KeyCode button = KeyCode::JoystickButton0;
  std::vector<KeyCode> keys;
};

struct InputConfig {
  float deadZone = 0.1f;
  std::vector<VirtualAxis> axes;
  std::vector<VirtualButton> buttons;
  std::vector<KeyboardAxisMapping> keyboardAxes;
  std::vector<KeyboardButtonMapping> keyboardButtons;

  const VirtualAxis* FindAxis(std::string_view name) const;
  const VirtualButton* FindButton(std::string_view name) const;
};

// Returns an error naming `label` and the entry (empty on success); `out` is untouched on error.
std::string ParseInputConfig(std::string_view text, const std::string& label, InputConfig& out);
std::string LoadInputConfigFile(const std::string& path, InputConfig& out);

}  // namespace eng
