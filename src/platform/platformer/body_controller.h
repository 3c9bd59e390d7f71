#pragma once
// Moves a body through the level by ray casts, one move per physics step, and keeps what the
// rays found in a collision state. The body is a box (size, centre) around its object's
// position; the level is every solid collider on the platform layers, and one-way platforms
// (their own layers) that hold a body only from above.
//
// Disabled, the body neither moves nor collides: Move does nothing and the collision state
// reads all false.
//
// The ground-contact pattern: every pass that casts the five rays downwards sets
// groundContacts := 100000 + sum of 10^(4 - i) over the rays i (0 at the left end, 4 at the
// right end) that hit a collider other than the ignored one. Read as digits 1abcde.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/platformer/body_ray_caster.h"

namespace eng {

struct BodyCollisionState {
  bool onGround = false;  // standing on ground on the gravity side
  bool collidingAbove = false;
  bool collidingBelow = false;
  bool collidingLeft = false;
  bool collidingRight = false;
};

class BodyController : public Component {
  FK_COMPONENT(BodyController)
 public:
  static constexpr int kGroundRays = 5;
  static constexpr int kNoGroundContacts = 100000;

  // ---- fields as the scene sets them ----
  Vector2 size{1, 1};     // the box, in world units
  Vector2 center{0, 0};   // box centre relative to the object's world position
  float skinWidth = 0.02f;  // rays start this far inside the box
  int horizontalRays = 3;
  int platformMask = -1;  // layer bits of solid ground and walls
  int oneWayMask = 0;     // layer bits of platforms that hold only from above
  bool gravityUp = false; // the ground is above the body
  int groundContacts = kNoGroundContacts;

  BodyCollisionState collisionState;

  // ---- operations ----
  // Moves by `delta` (world units) as far as the level allows; returns the move made.
  Vector2 Move(Vector2 delta);
  // Whether a wall is within `distance` of the body's side (-1 left, +1 right).
  bool TouchingWall(int side, float distance) const;
  // The collider the rays pass through (the body's own contact collider), by identity.
  void SetIgnoredCollider(const void* collider) { ignored_ = collider; }
  const void* IgnoredCollider() const { return ignored_; }
  // Where the rays go; null restores the physics world.
  void SetRayCaster(const BodyRayCaster* caster) { caster_ = caster; }

  void OnDisable() override;

  BodyController() = default;
  BodyController(const BodyController& other);

 private:
  struct Box {
    float left, right, bottom, top;
  };
  Box CurrentBox() const;
  const BodyRayCaster& Caster() const;
  float MoveHorizontally(const Box& box, float dx);
  float MoveVertically(const Box& box, float dy);
  // Casts the five rays downwards from the box's bottom; returns the nearest blocking hit
  // distance (or `length` when none blocks) and sets groundContacts.
  float CastBelow(const Box& box, float length, bool oneWayBlocks);
  float CastAbove(const Box& box, float length);

  const void* ignored_ = nullptr;
  const BodyRayCaster* caster_ = nullptr;
};

}  // namespace eng
