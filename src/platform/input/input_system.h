#pragma once
// The input layer: once per frame (the engine's input point) it samples its backend into the
// frame's state, maps the keyboard onto the gamepad as the input configuration says, and
// answers the game's questions through eng::Input.
//
//   eng::Engine engine;
//   eng::InputSystem input(engine);            // a module and a service of that engine
//   input.LoadScriptFile("run.input");         // headless: the script is the backend
//
// The window backend implements InputBackend and calls SetBackend.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/module.h"
#include "platform/input/input_config.h"
#include "platform/input/input_frame.h"

namespace eng {

class Engine;
class InputScript;

class InputSystem : public EngineModule {
 public:
  static constexpr int kModuleOrder = -1000;  // before every other input reader

  // Loads the configuration from DefaultConfigPath; a missing or bad file is logged and
  // leaves only the gamepad axes and key codes.
  explicit InputSystem(Engine& engine);
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  static InputSystem* Current();
  // assets/input/input.json under the engine's assets folder.
  static std::string DefaultConfigPath(const Engine& engine);

  // ---- set-up ----
  void SetConfig(InputConfig config);
  const InputConfig& Config() const { return config_; }
  // Keeps the current configuration when the file is bad; returns the error.
  std::string LoadConfigFile(const std::string& path);
  // A backend owned elsewhere (the window backend); null for no input.
  void SetBackend(InputBackend* backend);
  // Parses a script and plays it as the backend; returns the error naming the line.
  std::string LoadScriptFile(const std::string& path);
  std::string LoadScriptText(std::string_view text, const std::string& label);
  void SetScript(InputScript script);

  // ---- the frame's state ----
  bool GetKey(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }
  bool AnyKey() const { return held_.any(); }
  bool AnyKeyDown() const { return down_.any(); }

  // A gamepad axis "Axis01".."Axis28" or a virtual axis of the configuration; unknown names
  // read 0 and are logged once.
  float GetAxis(std::string_view name) const;
  float GetAxisRaw(std::string_view name) const { return GetAxis(name); }
  float GamepadAxis(int index) const;  // 0..27, after the keyboard mapping
  // A gamepad axis "Axis01".."Axis28" as it read in the frame before this one (0 for other
  // names), so that crossing a threshold can be told from being held past it.
  float GetAxisLastFrame(std::string_view name) const;
  bool HasAxis(std::string_view name) const;
  // Virtual buttons; unknown names read false and are logged once.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  bool GetButtonUp(std::string_view name) const;

  Vector2 MousePosition() const { return frame_.mousePosition; }
  Vector2 MouseScroll() const { return frame_.mouseScroll; }
  bool GetMouseButton(int button) const { return InRange(button) && GetKey(MouseButton(button)); }
  bool GetMouseButtonDown(int button) const { return InRange(button) && GetKeyDown(MouseButton(button)); }
  bool GetMouseButtonUp(int button) const { return InRange(button) && GetKeyUp(MouseButton(button)); }
  int TouchCount() const { return static_cast<int>(frame_.touches.size()); }
  const std::vector<Touch>& Touches() const { return frame_.touches; }
  // Out of range gives a default touch (logged).
  Touch GetTouch(int index) const;
  const std::string& InputString() const { return frame_.text; }

  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }

  // Takes one raw frame: what OnSampleInput does with the backend's frame (also for tests
  // that feed state directly).
  void ApplyFrame(const RawInputFrame& raw);
  void OnSampleInput() override;

 private:
  static bool Valid(KeyCode key) { return ToInt(key) > 0 && ToInt(key) < kKeyCodeCount; }
  static size_t Index(KeyCode key) { return static_cast<size_t>(ToInt(key)); }
  static bool InRange(int button) { return button >= 0 && button < kMouseButtonCount; }
  float VirtualAxisValue(const VirtualAxis& axis) const;
  void WarnUnknown(std::string_view kind, std::string_view name) const;

  Engine& engine_;
  InputConfig config_;
  InputBackend* backend_ = nullptr;
  std::unique_ptr<InputBackend> ownedBackend_;
  RawInputFrame raw_;    // the backend's state, kept between frames
  RawInputFrame frame_;  // this frame, keyboard mapping applied
  std::array<float, kAxisCount> lastAxes_{};  // the gamepad axes of the frame before
  std::bitset<kKeyCodeCount> held_, down_, up_;
  bool cursorVisible_ = true;
  mutable std::vector<std::string> warned_;
};

// What game code calls; every query reads the current engine's input system and answers
// "nothing pressed" when there is none.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  static bool AnyKeyDown();
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static float GetAxisLastFrame(std::string_view name);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static Vector2 MousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static int TouchCount();
  static Touch GetTouch(int index);
  static std::string InputString();
  static bool CursorVisible();
  static void SetCursorVisible(bool visible);
};

}  // namespace eng
