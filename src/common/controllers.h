#pragma once
// The control bindings: each of the nine actions (binding index 0 left, 1 right, 2 up, 3 down,
// 4 jump, 5 shields, 6 sonic, 7 zoom, 8 menu) has a keyboard key and a gamepad input, both kept
// as texts in the preferences store ("k_left" = "LeftArrow", "j_left" = "Axis01 -", "j_jump" =
// "Button0", ...). A gamepad input is an axis pushed past half way ("Axis01 -", "Axis02 +") or a
// joystick button ("Button0" names the key code "JoystickButton0").
//
// The gamepad tables are shared: the level-play controller, the pause menu and the title menu
// hold the same GamepadTables, so a reload after rebinding reaches them without copying.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace fk {

inline constexpr int kBindingCount = 9;
inline constexpr int kNoKey = -1;

// What the bindings read of the engine's input layer, by the engine's numeric key codes.
class BindingInput {
 public:
  virtual ~BindingInput() = default;
  // The key code named `name` ("LeftArrow", "JoystickButton12"); nullopt when no key has it.
  virtual std::optional<int> KeyCodeFromName(std::string_view name) const = 0;
  // An engine axis ("Axis01" to "Axis28") in [-1, 1], and as it read in the frame before.
  virtual float GetAxis(std::string_view axisName) const = 0;
  virtual float GetAxisLastFrame(std::string_view axisName) const = 0;
  // Held now; went down / was released in this frame.
  virtual bool GetKey(int keyCode) const = 0;
  virtual bool GetKeyDown(int keyCode) const = 0;
  virtual bool GetKeyUp(int keyCode) const = 0;
};

// A gamepad input text, read on its own.
struct JoystickBinding {
  int direction = 0;       // -1 axis below rest, +1 axis above rest, 0 button
  std::string axis;        // "Axis01" to "Axis28" for an axis
  std::string buttonName;  // "JoystickButton0" to "JoystickButton19" for a button
};
// Axis texts are exactly "AxisNN -" or "AxisNN +" with NN from 01 to 28; button texts "Button"
// and 0 to 19. Anything else is nullopt.
std::optional<JoystickBinding> ParseJoystickText(std::string_view text);
// "Axis01" to "Axis28".
bool IsAxisName(std::string_view name);
// Strictly past the threshold (half way unless said): below -threshold for -1, above +threshold
// for +1; false for other directions.
bool AxisBindingFires(float value, int direction, float threshold = 0.5f);
// An axis binding as a button: pressed in the frame the axis crosses the threshold in its
// direction, released (`release`) in the frame it comes back; held in between is neither.
bool AxisBindingEdge(float now, float lastFrame, int direction, float threshold, bool release);
// The input the bindings read: the engine's input layer, the same for the game and its tests
// (which drive it through an input backend); null without an input layer.
const BindingInput* CurrentBindingInput();

struct GamepadTables {
  std::array<int, kBindingCount> j_input{};  // joystick button key codes (direction 0)
  std::array<std::string, kBindingCount> j_inputAxis{};
  std::array<int, kBindingCount> j_inputVal{};  // -1, +1 axis; 0 button
};

class Controllers : public eng::Component {
  FK_COMPONENT(Controllers)

 public:
  Controllers();

  // Fields, all filled by LoadControls: the keyboard key codes (kNoKey when unresolved)...
  int k_left = kNoKey, k_right = kNoKey, k_up = kNoKey, k_down = kNoKey, k_jump = kNoKey;
  int k_shields = kNoKey, k_sonic = kNoKey, k_zoom = kNoKey, k_menu = kNoKey;
  // ...the gamepad tables, shared by reference with whoever copies the bindings...
  std::shared_ptr<GamepadTables> gamepadTables;
  // ...and the binding index of each action, never changed.
  int j_left = 0, j_right = 1, j_up = 2, j_down = 3, j_jump = 4;
  int j_shields = 5, j_sonic = 6, j_zoom = 7, j_menu = 8;

  // Operations others call.
  // Reads the eighteen stored texts. A text that names no key or is not a gamepad input text
  // takes its row's default, with a log line; the other bindings load as usual.
  void LoadControls();
  // Whether the gamepad input of binding index theInput fired in this frame: a button in the
  // frame it went down, or with keyUpCheck in the frame it was released; an axis alike, in the
  // frame it passed half way, or with keyUpCheck in the frame it came back. False for an index
  // outside 0 to 8.
  bool Joystick(int theInput, bool keyUpCheck = false) const;
  // Whether the gamepad input of binding index theInput is held now: an axis past half way, a
  // button down. For checks that sample now and then whether a gamepad is in use.
  bool JoystickHeld(int theInput) const;
  // The keyboard key of binding index `index` (kNoKey outside 0 to 8).
  int KeyOf(int index) const;
  // The stored "Horizontal": the engine axis that walking reads; "Axis01" when unknown.
  static std::string HorizontalAxisName();

  void OnCreate() override;

 protected:
  Controllers(const Controllers& other);
};

}  // namespace fk
