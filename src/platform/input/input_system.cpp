/*
 * Turns one raw input frame per engine frame into held, down and up bits plus cleaned axis values.
 * OnSampleInput lets the backend update raw_, then ApplyFrame derives the frame's state with the
 * configured keyboard mappings added, and the queries read that derived state. Edges and
 * last-frame axes are measured against what the previous ApplyFrame left, so it must run once per
 * frame. The static Input functions forward to the current engine's system.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_script.h"

namespace eng {

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
  engine_.AddModule(this, kModuleOrder);
  engine_.SetService<InputSystem>(this);
  if (std::string error = LoadConfigFile(DefaultConfigPath(engine_)); !error.empty()) {
    Log::Error("input configuration: " + error);
  }
}

// The service slot is cleared only while it still names this object, so a later InputSystem that
// took it over stays registered.
InputSystem::~InputSystem() {
  engine_.RemoveModule(this);
  if (engine_.GetService<InputSystem>() == this) engine_.SetService<InputSystem>(nullptr);
}

InputSystem* InputSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetService<InputSystem>() : nullptr;
}

std::string InputSystem::DefaultConfigPath(const Engine& engine) {
  return engine.Config().assetsDir + "/input/input.json";
}

// The list of logged names is emptied so that a name missing from the new configuration is logged
// again.
void InputSystem::SetConfig(InputConfig config) {
  config_ = std::move(config);
  warned_.clear();
}

std::string InputSystem::LoadConfigFile(const std::string& path) {
  InputConfig cfg;
  if (std::string error = LoadInputConfigFile(path, cfg); !error.empty()) return error;
  SetConfig(std::move(cfg));
  return {};
}

// Installing another backend, or null, destroys a script backend owned here. An outside backend
// must outlive its use, since only the pointer is stored.
void InputSystem::SetBackend(InputBackend* backend) {
  backend_ = backend;
  if (ownedBackend_ && backend != ownedBackend_.get()) ownedBackend_.reset();
}

void InputSystem::SetScript(InputScript script) {
  auto owned = std::make_unique<ScriptInputBackend>(std::move(script));
  backend_ = owned.get();
  ownedBackend_ = std::move(owned);
  // raw_ carries held keys and axes from frame to frame, so it is emptied to keep the old
  // backend's state out of the new script.
  raw_ = {};
}

std::string InputSystem::LoadScriptFile(const std::string& path) {
  InputScript script;
  if (std::string error = InputScript::LoadFile(path, script); !error.empty()) return error;
  SetScript(std::move(script));
  return {};
}

std::string InputSystem::LoadScriptText(std::string_view text, const std::string& label) {
  InputScript script;
  if (std::string error = InputScript::Parse(text, label, script); !error.empty()) return error;
  SetScript(std::move(script));
  return {};
}

void InputSystem::OnSampleInput() {
  // The backend gets the same raw_ each frame and changes it in place, which is how a key stays
  // held without a new event.
  if (backend_ != nullptr) backend_->Sample(engine_.FrameCount(), raw_);
  else {
    // No backend: nothing is pressed, and edges from the last frame end.
    raw_.pressed.reset();
    raw_.released.reset();
    raw_.text.clear();
  }
  ApplyFrame(raw_);
}

void InputSystem::ApplyFrame(const RawInputFrame& raw) {
  // Both copies must come before held_ and frame_ are overwritten: they are the last frame's
  // mapped state.
  const std::bitset<kKeyCodeCount> previous = held_;
  lastAxes_ = frame_.axes;
  frame_ = raw;
  for (float& a : frame_.axes) {
    // NaN would pass through clamp, so non-finite values become 0 first. The dead zone cuts
    // without rescaling: with 0.2, a value of 0.19 reads 0 while 0.3 stays 0.3.
    a = std::isfinite(a) ? std::clamp(a, -1.0f, 1.0f) : 0.0f;
    if (std::fabs(a) < config_.deadZone) a = 0;
  }
  std::bitset<kKeyCodeCount> pressed = raw.pressed;
  std::bitset<kKeyCodeCount> held = raw.held;
  std::bitset<kKeyCodeCount> released = raw.released;
  // The keyboard plays the gamepad: a mapped key holds its joystick button, and a key pair
  // moves its axis fully unless the stick is pushed further.
  for (const KeyboardButtonMapping& m : config_.keyboardButtons) {
    const size_t b = Index(m.button);
    for (KeyCode key : m.keys) {
      const size_t k = Index(key);
      // Keys are read from raw, not from the sets being built, so one mapping cannot trigger
      // another.
      held[b] = held[b] || raw.held[k];
      pressed[b] = pressed[b] || raw.pressed[k];
      released[b] = released[b] || raw.released[k];
    }
  }
  for (const KeyboardAxisMapping& m : config_.keyboardAxes) {
    // Both keys held cancel to 0 and leave the stick alone. With the stick at 0.4 and the negative
    // key held, v is -1 and replaces it; at full deflection the sizes tie and the stick wins.
    float v = 0;
    if (m.negative != KeyCode::None && raw.held[Index(m.negative)]) v -= 1;
    if (m.positive != KeyCode::None && raw.held[Index(m.positive)]) v += 1;
    float& axis = frame_.axes[static_cast<size_t>(m.axis)];
    if (std::fabs(v) > std::fabs(axis)) axis = v;
  }
  // The edges below combine the backend's events with a comparison against the last frame. A tap
  // within one frame has pressed and released set but not held, so it gives both down and up. A
  // key that vanishes from held without a release event still gives up through previous & ~held.
  held_ = held;
  // A press counts when the input was up before, or came up and went down again this frame;
  // a second key pressing a button that is already held is no new press.
  down_ = (pressed & (~previous | released)) | (held & ~previous);
  // A button still held through another key is not released.
  up_ = (released | (previous & ~held)) & ~held;
  frame_.held = held_;
}

float InputSystem::GamepadAxis(int index) const {
  if (index < 0 || index >= kAxisCount) return 0;
  return frame_.axes[static_cast<size_t>(index)];
}

float InputSystem::VirtualAxisValue(const VirtualAxis& axis) const {
  float value = 0;
  // A negative axis number means there is no gamepad axis. Inversion affects the stick alone:
  // stick 0.5 inverted gives -0.5, and holding the positive key then gives 1.
  if (axis.axis >= 0) value = GamepadAxis(axis.axis) * (axis.invert ? -1.0f : 1.0f);
  float keys = 0;
  if (axis.negative != KeyCode::None && GetKey(axis.negative)) keys -= 1;
  if (axis.positive != KeyCode::None && GetKey(axis.positive)) keys += 1;
  return std::fabs(keys) > std::fabs(value) ? keys : value;
}

float InputSystem::GetAxisLastFrame(std::string_view name) const {
  if (auto index = AxisIndexFromName(name)) return lastAxes_[static_cast<size_t>(*index)];
  return 0;
}

bool InputSystem::HasAxis(std::string_view name) const {
  return AxisIndexFromName(name).has_value() || config_.FindAxis(name) != nullptr;
}

float InputSystem::GetAxis(std::string_view name) const {
  // Gamepad names are tried first, so a configured axis called "Axis03" would be hidden by the
  // real one.
  if (auto index = AxisIndexFromName(name)) return GamepadAxis(*index);
  if (const VirtualAxis* axis = config_.FindAxis(name)) return VirtualAxisValue(*axis);
  WarnUnknown("axis", name);
  return 0;
}

bool InputSystem::GetButton(std::string_view name) const {
  const VirtualButton* b = config_.FindButton(name);
  if (b == nullptr) {
    WarnUnknown("button", name);
    return false;
  }
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKey(k); });
}

bool InputSystem::GetButtonDown(std::string_view name) const {
  const VirtualButton* b = config_.FindButton(name);
  if (b == nullptr) {
    WarnUnknown("button", name);
    return false;
  }
  // Each key's own edge counts: if one key is held and a second goes down, this is true again,
  // unlike a joystick button mapped from two keys in ApplyFrame.
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKeyDown(k); });
}

bool InputSystem::GetButtonUp(std::string_view name) const {
  const VirtualButton* b = config_.FindButton(name);
  if (b == nullptr) {
    WarnUnknown("button", name);
    return false;
  }
  // Released when one of its inputs came up and none is still held.
  return std::any_of(b->keys.begin(), b->keys.end(), [&](KeyCode k) { return GetKeyUp(k); }) && !GetButton(name);
}

Touch InputSystem::GetTouch(int index) const {
  if (index < 0 || index >= TouchCount()) {
    Log::Error("Input::GetTouch(" + std::to_string(index) + ") with " + std::to_string(TouchCount()) + " touches");
    return {};
  }
  return frame_.touches[static_cast<size_t>(index)];
}

void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) const {
  // The kind is part of the key, so an axis and a button with the same name are each logged once.
  std::string key = std::string(kind) + ":" + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(std::move(key));
  Log::Error("input " + std::string(kind) + " \"" + std::string(name) + "\" is not set up in the input configuration");
}

// ---- Input -----------------------------------------------------------------------------

namespace {
// Looked up on each call and not cached, so the answers follow a change of the current engine or
// its service.
const InputSystem* Sys() { return InputSystem::Current(); }
}  // namespace

bool Input::GetKey(KeyCode key) { return Sys() && Sys()->GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Sys() && Sys()->GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Sys() && Sys()->GetKeyUp(key); }
bool Input::AnyKey() { return Sys() && Sys()->AnyKey(); }
bool Input::AnyKeyDown() { return Sys() && Sys()->AnyKeyDown(); }
float Input::GetAxis(std::string_view name) { return Sys() ? Sys()->GetAxis(name) : 0.0f; }
float Input::GetAxisRaw(std::string_view name) { return Sys() ? Sys()->GetAxisRaw(name) : 0.0f; }
float Input::GetAxisLastFrame(std::string_view name) { return Sys() ? Sys()->GetAxisLastFrame(name) : 0.0f; }
bool Input::GetButton(std::string_view name) { return Sys() && Sys()->GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return Sys() && Sys()->GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return Sys() && Sys()->GetButtonUp(name); }
Vector2 Input::MousePosition() { return Sys() ? Sys()->MousePosition() : Vector2{}; }
bool Input::GetMouseButton(int button) { return Sys() && Sys()->GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return Sys() && Sys()->GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return Sys() && Sys()->GetMouseButtonUp(button); }
int Input::TouchCount() { return Sys() ? Sys()->TouchCount() : 0; }
Touch Input::GetTouch(int index) { return Sys() ? Sys()->GetTouch(index) : Touch{}; }
std::string Input::InputString() { return Sys() ? Sys()->InputString() : std::string(); }
bool Input::CursorVisible() { return Sys() ? Sys()->CursorVisible() : true; }
void Input::SetCursorVisible(bool visible) {
  if (InputSystem* s = InputSystem::Current()) s->SetCursorVisible(visible);
}

}  // namespace eng
