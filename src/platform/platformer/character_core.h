#pragma once
// The character: its velocity, facing and movement mode, stepped in the physics step. Each
// step the core refreshes the input hub, runs its abilities' intents, applies gravity (along
// the body's gravity side, capped), moves the body, stops the velocity against what the body
// hit, lets the abilities read the result and settles the movement mode.
//
// Disabled, the character stands still: no gravity, no move, the mode kept.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/platformer/movement_mode.h"

namespace eng {

class BodyController;
class CharacterAbility;
class InputHub;

class CharacterCore : public Component {
  FK_COMPONENT(CharacterCore)
 public:
  // Gravity is shared by every ability: the jump heights are reached under it.
  static constexpr float kRiseGravity = 50.0f;   // units/s² while moving away from the ground
  static constexpr float kFallGravity = 80.0f;   // falling is quicker than rising: snappy arcs
  static constexpr float kMaxFallSpeed = 20.0f;  // units/s

  // ---- fields as the scene sets them ----
  MovementMode movementMode = MovementMode::Idle;
  Vector2 velocity;
  int facing = 1;  // +1 right, -1 left
  Ref<BodyController> body;  // found on this object when not set
  Ref<InputHub> input;       // found on this object, then in the scene, when not set

  // ---- operations for the abilities ----
  // +1 when the ground is below, -1 when gravity points up.
  float Up() const { return up_; }
  // Speed away from the ground (positive while rising).
  float RiseSpeed() const { return velocity.y * up_; }
  void SetRiseSpeed(float speed) { velocity.y = speed * up_; }
  bool Grounded() const { return grounded_; }
  bool WasGrounded() const { return wasGrounded_; }
  int StepsSinceGrounded() const { return stepsSinceGrounded_; }
  // The input hub's horizontal movement in [-1, 1]; 0 without an enabled hub.
  float MoveX() const;
  InputHub* Hub() const;
  BodyController* Body() const;
  template <class T>
  T* Ability() const {
    for (const Ref<CharacterAbility>& a : abilities_) {
      if (auto* t = dynamic_cast<T*>(a.Get())) return t;
    }
    return nullptr;
  }

  // Within one step: an ability claims a mode for the airborne body (cling, jump, wall jump),
  // caps the fall, says the character means to walk, or holds horizontal control.
  void ClaimMode(MovementMode mode) { claimed_ = mode; }
  void CapFallSpeed(float speed);
  void SetWalkIntent() { walkIntent_ = true; }
  // The walk ability ran this step (without it the ground stops the character).
  void DriveHorizontal() { horizontalDriven_ = true; }
  void LockHorizontal(int steps) { horizontalLock_ = steps; }
  bool HorizontalLocked() const { return horizontalLock_ > 0; }

  // One physics step (the engine calls it; tests may too).
  void Step();

  void OnStart() override;
  void OnPhysicsStep() override { Step(); }

  CharacterCore() = default;
  CharacterCore(const CharacterCore& other);

 private:
  void FindParts();
  void SettleMode();

  std::vector<Ref<CharacterAbility>> abilities_;
  bool partsFound_ = false;
  float up_ = 1.0f;
  bool grounded_ = false;
  bool wasGrounded_ = false;
  int stepsSinceGrounded_ = 0;
  MovementMode claimed_ = MovementMode::None;
  float fallCap_ = kMaxFallSpeed;
  bool walkIntent_ = false;
  bool horizontalDriven_ = false;
  int horizontalLock_ = 0;
};

}  // namespace eng
