/*
 * Each fixed step refreshes the input, lets the abilities set velocity and claims, applies
 * gravity, moves the body, trims the velocity by what was hit, lets the abilities react and last
 * settles the movement mode. Abilities work through the state held here; claims, the fall cap and
 * the walking flags are cleared at the start of a step, so they must be renewed in each step they
 * should hold.
 */
#include "platform/platformer/character_core.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_ability.h"
#include "platform/platformer/input_hub.h"

namespace eng {

namespace {
// Below this horizontal speed a grounded character counts as standing.
constexpr float kStopSpeed = 0.01f;
constexpr float kStep = static_cast<float>(kFixedStep);
}  // namespace

void CharacterCore::Describe(ClassBuilder<CharacterCore>& c) {
  c.Field("movementMode", &CharacterCore::movementMode)
      .Field("velocity", &CharacterCore::velocity)
      .Field("facing", &CharacterCore::facing)
      .Field("body", &CharacterCore::body)
      .Field("input", &CharacterCore::input);
}

// The found parts and the step's state belong to the live character.
CharacterCore::CharacterCore(const CharacterCore& other)
    : Component(other),
      movementMode(other.movementMode),
      velocity(other.velocity),
      facing(other.facing),
      body(other.body),
      input(other.input) {}

void CharacterCore::OnStart() { FindParts(); }

// References already set are kept. The input is looked for on this object before the wider search.
// The ability list is a snapshot: one added later is not run until this is called again.
void CharacterCore::FindParts() {
  partsFound_ = true;
  if (!body) body = GetComponent<BodyController>();
  if (!input) input = GetComponent<InputHub>();
  if (!input) input = Engine::Current().FindObjectOfType<InputHub>();
  std::vector<CharacterAbility*> found = Object().GetComponents<CharacterAbility>();
  // Stable, so abilities with equal StepOrder keep the order in which they were found.
  std::stable_sort(found.begin(), found.end(),
                   [](const CharacterAbility* a, const CharacterAbility* b) { return a->StepOrder() < b->StepOrder(); });
  abilities_.assign(found.begin(), found.end());
}

float CharacterCore::MoveX() const {
  InputHub* hub = Hub();
  if (hub == nullptr || !hub->IsActiveAndEnabled()) return 0.0f;
  return std::clamp(hub->moveInput.x, -1.0f, 1.0f);
}

InputHub* CharacterCore::Hub() const { return input.Get(); }
BodyController* CharacterCore::Body() const { return body.Get(); }

// The lowest cap asked for in a step wins: calls with 5 and 3 leave 3, in either order.
void CharacterCore::CapFallSpeed(float speed) { fallCap_ = std::min(fallCap_, speed); }

void CharacterCore::Step() {
  // Covers a step that comes before OnStart.
  if (!partsFound_) FindParts();
  BodyController* b = Body();
  if (b != nullptr && !b->IsActiveAndEnabled()) {
    // A switched-off body holds still; nothing builds up to be released later.
    velocity = {};
    // Called for its reset alone: a disabled body clears its collision state and returns before
    // casting.
    b->Move({});
    return;
  }
  // Read anew in each step, so a change of gravityUp takes hold on the next one. With no body, up
  // is +1.
  up_ = (b != nullptr && b->gravityUp) ? -1.0f : 1.0f;
  if (InputHub* hub = Hub()) hub->Refresh();

  claimed_ = MovementMode::None;
  fallCap_ = kMaxFallSpeed;
  walkIntent_ = false;
  horizontalDriven_ = false;
  for (const Ref<CharacterAbility>& ref : abilities_) {
    CharacterAbility* a = ref.Get();
    if (a == nullptr || !a->IsActiveAndEnabled()) continue;
    a->BeforeMove(*this);
  }
  // Without walking, the ground stops the character at once.
  if (!horizontalDriven_ && grounded_ && !HorizontalLocked()) velocity.x = 0;

  // Taken after BeforeMove, so a speed an ability has just set counts in full in the mean below.
  const Vector2 before = velocity;
  const float rise = RiseSpeed();
  const float gravity = rise > 0 ? kRiseGravity : kFallGravity;
  // The cap limits falling only; rising speed is not bounded here.
  SetRiseSpeed(std::max(rise - gravity * kStep, -fallCap_));
  // The mean of the step's velocities: positions stay on the exact arc at every step.
  const Vector2 delta = (before + velocity) * (0.5f * kStep);

  // Saved before it is overwritten, so landing and leaving the ground show as a difference between
  // the two.
  wasGrounded_ = grounded_;
  BodyCollisionState state;
  if (b != nullptr) {
    b->Move(delta);
    state = b->collisionState;
  } else {
    // Without a body nothing is tested: the state stays all false and the character counts as
    // airborne.
    GetTransform().Translate(Vector3(delta.x, delta.y, 0));
  }
  grounded_ = state.onGround;
  const bool headHit = up_ > 0 ? state.collidingAbove : state.collidingBelow;
  // Otherwise gravity would add up while standing and be released at the next ledge. A rising
  // speed is kept.
  if (grounded_ && RiseSpeed() < 0) SetRiseSpeed(0);
  if (headHit && RiseSpeed() > 0) SetRiseSpeed(0);
  // Only speed into the wall is dropped, so moving away from it is not held up.
  if ((state.collidingLeft && velocity.x < 0) || (state.collidingRight && velocity.x > 0)) velocity.x = 0;
  stepsSinceGrounded_ = grounded_ ? 0 : stepsSinceGrounded_ + 1;
  // Counted down before AfterMove, so a lock set there is still whole when the next step begins.
  if (horizontalLock_ > 0) --horizontalLock_;

  for (const Ref<CharacterAbility>& ref : abilities_) {
    CharacterAbility* a = ref.Get();
    if (a != nullptr && a->IsActiveAndEnabled()) a->AfterMove(*this);
  }
  // Comes last so that a claim made in AfterMove still counts.
  SettleMode();
}

void CharacterCore::SettleMode() {
  MovementMode next;
  // Ground outranks a claim, and a claim outranks a jump in progress. An unclaimed jump keeps its
  // mode only while it rises; at speed 0 or below it turns into Falling.
  if (grounded_) {
    next = (walkIntent_ || std::fabs(velocity.x) > kStopSpeed) ? MovementMode::Walking : MovementMode::Idle;
  } else if (claimed_ != MovementMode::None) {
    next = claimed_;
  } else if ((movementMode == MovementMode::Jumping || movementMode == MovementMode::WallJumping) && RiseSpeed() > 0) {
    next = movementMode;
  } else {
    next = MovementMode::Falling;
  }
  movementMode = next;
}

}  // namespace eng
