#pragma once
// The character's input: the movement (moveInput, secondaryMoveInput) and the jump and
// interact button phases, from the gamepad axes or from touch controls.
//
// Outside touch mode, every frame and at every physics step, moveInput.x := clamp(axis +
// touchX, -1, 1), the axis named by the stored "Horizontal" (default "Axis01"); moveInput.y
// and the secondary movement are left alone. In touch mode the touch controls set them
// (SetMoveX, SetSecondaryMoveX) and the axis is not read.
//
// Button phases come from the Signal* calls (the jump touch pad); Down and Up last one frame.
// Abilities read presses through the counters so that none is lost between physics steps.

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class ButtonPhase : int { Off = 0, Down = 1, Held = 2, Up = 3 };
enum class InputModeOverride : int { None = 0, Touch = 1, NoTouch = 2 };
// How touch steering values reach moveInput: as given, or snapped to -1, 0, +1.
enum class SteeringMode : int { Joystick = 0, Digital = 1 };

class InputHub : public Component {
  FK_COMPONENT(InputHub)
 public:
  static constexpr const char* kHorizontalKey = "Horizontal";
  static constexpr const char* kDefaultHorizontalAxis = "Axis01";

  // ---- fields as the scene sets them ----
  Vector2 moveInput;
  Vector2 secondaryMoveInput;
  ButtonPhase jumpButton = ButtonPhase::Off;
  ButtonPhase interactButton = ButtonPhase::Off;
  float touchX = 0;          // the drag steering's direction, added to the axis
  bool touchActive = false;  // a finger is on the movement pad
  bool detectTouchMode = false;  // touch mode once the screen has been touched
  InputModeOverride modeOverride = InputModeOverride::None;
  SteeringMode steeringMode = SteeringMode::Joystick;

  // ---- operations ----
  bool TouchMode() const;
  void SignalJumpDown();
  void SignalJumpUp();
  void SignalInteractDown();
  void SignalInteractUp();
  // Touch mode only; ignored otherwise.
  void SetMoveX(float x);
  void SetSecondaryMoveX(float x);
  uint32_t JumpDownCount() const { return jumpDowns_; }
  uint32_t JumpUpCount() const { return jumpUps_; }
  // Applies the axis rule now (the character core calls it at every physics step).
  void Refresh();
  // The axis the horizontal rule reads, as resolved from the store at start.
  const std::string& HorizontalAxisName() const { return axisName_; }

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

  InputHub() = default;
  InputHub(const InputHub& other);

 private:
  void ResolveAxis();
  float Steer(float x) const;

  std::string axisName_ = kDefaultHorizontalAxis;
  int axisIndex_ = 0;
  bool axisResolved_ = false;
  bool touchSeen_ = false;
  int64_t jumpStamp_ = -1, interactStamp_ = -1;  // frame of the last signal
  uint32_t jumpDowns_ = 0, jumpUps_ = 0;
};

}  // namespace eng
