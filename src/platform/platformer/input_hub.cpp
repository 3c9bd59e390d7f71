/*
 * Merges a gamepad axis, touch steering and button signals into one input state that abilities
 * poll. TouchMode decides who writes the movement: Refresh outside touch mode, SetMoveX and
 * SetSecondaryMoveX inside it. A button signal stores a phase with its frame number, and OnFrame
 * ages that phase in a later frame. Jump signals also raise counters, which the ageing leaves
 * alone.
 */
#include "platform/platformer/input_hub.h"

#include <algorithm>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/store/store_module.h"

namespace eng {

namespace {
int64_t Frame() { return Engine::Current().FrameCount(); }
}  // namespace

void InputHub::Describe(ClassBuilder<InputHub>& c) {
  c.Field("moveInput", &InputHub::moveInput)
      .Field("secondaryMoveInput", &InputHub::secondaryMoveInput)
      .Field("touchX", &InputHub::touchX)
      .Field("touchActive", &InputHub::touchActive)
      .Field("detectTouchMode", &InputHub::detectTouchMode)
      .Field("modeOverride", &InputHub::modeOverride)
      .Field("steeringMode", &InputHub::steeringMode)
      .Method("SignalJumpDown", &InputHub::SignalJumpDown)
      .Method("SignalJumpUp", &InputHub::SignalJumpUp)
      .Method("SignalInteractDown", &InputHub::SignalInteractDown)
      .Method("SignalInteractUp", &InputHub::SignalInteractUp)
      .Method("SetMoveX", &InputHub::SetMoveX)
      .Method("SetSecondaryMoveX", &InputHub::SetSecondaryMoveX);
}

// The phases' frames and press counts belong to the live hub.
InputHub::InputHub(const InputHub& other)
    : Component(other),
      moveInput(other.moveInput),
      secondaryMoveInput(other.secondaryMoveInput),
      touchX(other.touchX),
      touchActive(other.touchActive),
      detectTouchMode(other.detectTouchMode),
      modeOverride(other.modeOverride),
      steeringMode(other.steeringMode) {}

void InputHub::OnStart() { ResolveAxis(); }

void InputHub::ResolveAxis() {
  axisResolved_ = true;
  std::string stored = Prefs::Encrypted().GetString(kHorizontalKey, kDefaultHorizontalAxis);
  std::optional<int> index = AxisIndexFromName(stored);
  // An unknown name resets both name and index, so HorizontalAxisName still tells which axis is
  // read.
  if (!index) {
    Log::Warning("InputHub: stored \"" + std::string(kHorizontalKey) + "\" names no axis (\"" + stored +
                 "\"); reading " + kDefaultHorizontalAxis);
    stored = kDefaultHorizontalAxis;
    index = 0;
  }
  axisName_ = std::move(stored);
  axisIndex_ = *index;
}

// An override beats detection. With None, a touch seen earlier counts only while detectTouchMode
// stays set.
bool InputHub::TouchMode() const {
  switch (modeOverride) {
    case InputModeOverride::Touch: return true;
    case InputModeOverride::NoTouch: return false;
    case InputModeOverride::None: break;
  }
  return detectTouchMode && touchSeen_;
}

void InputHub::Refresh() {
  if (!IsActiveAndEnabled() || TouchMode()) return;
  if (!axisResolved_) ResolveAxis();
  const InputSystem* input = InputSystem::Current();
  // Without an input system the axis counts as 0 and touchX still steers. The sum can leave the
  // range: axis 0.6 with touchX 1 gives 1.6, clamped to 1.
  float axis = input != nullptr ? input->GamepadAxis(axisIndex_) : 0.0f;
  moveInput.x = std::clamp(axis + touchX, -1.0f, 1.0f);
}

void InputHub::OnFrame() {
  const int64_t frame = Frame();
  // A device that has been touched steers by touch from then on.
  if (!touchSeen_ && detectTouchMode) {
    const InputSystem* input = InputSystem::Current();
    touchSeen_ = input != nullptr && input->TouchCount() > 0;
  }
  // The stamp protects a phase signalled earlier in this same frame: Down set in frame 10 is still
  // Down after that frame's OnFrame and turns Held in frame 11.
  if (jumpButton == ButtonPhase::Down && jumpStamp_ < frame) jumpButton = ButtonPhase::Held;
  if (jumpButton == ButtonPhase::Up && jumpStamp_ < frame) jumpButton = ButtonPhase::Off;
  if (interactButton == ButtonPhase::Down && interactStamp_ < frame) interactButton = ButtonPhase::Held;
  if (interactButton == ButtonPhase::Up && interactStamp_ < frame) interactButton = ButtonPhase::Off;
  Refresh();
}

// A switched-off hub gives no input: the character stops rather than walking on.
void InputHub::OnDisable() {
  moveInput = {};
  secondaryMoveInput = {};
  // The jump counters stay as they are: JumpAbility compares them with its own copies, so a reset
  // here could look like a new press.
  jumpButton = ButtonPhase::Off;
  interactButton = ButtonPhase::Off;
}

void InputHub::SignalJumpDown() {
  jumpButton = ButtonPhase::Down;
  jumpStamp_ = Frame();
  // A press and release within one frame leave only Up in jumpButton; this count still shows the
  // press.
  ++jumpDowns_;
}

void InputHub::SignalJumpUp() {
  jumpButton = ButtonPhase::Up;
  jumpStamp_ = Frame();
  ++jumpUps_;
}

void InputHub::SignalInteractDown() {
  interactButton = ButtonPhase::Down;
  interactStamp_ = Frame();
}

void InputHub::SignalInteractUp() {
  interactButton = ButtonPhase::Up;
  interactStamp_ = Frame();
}

float InputHub::Steer(float x) const {
  x = std::clamp(x, -1.0f, 1.0f);
  // Digital keeps only the sign: 0.3 becomes 1 and -0.3 becomes -1, while Joystick passes 0.3 on.
  if (steeringMode == SteeringMode::Digital) return x > 0 ? 1.0f : (x < 0 ? -1.0f : 0.0f);
  return x;
}

void InputHub::SetMoveX(float x) {
  if (TouchMode()) moveInput.x = Steer(x);
}

void InputHub::SetSecondaryMoveX(float x) {
  if (TouchMode()) secondaryMoveInput.x = Steer(x);
}

}  // namespace eng
