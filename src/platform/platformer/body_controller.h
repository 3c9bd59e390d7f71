#pragma once
// Moves a body through the level by ray casts against the physics world's colliders, one move per physics step, and keeps what the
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
//
// A body standing on a collider that moves (a lift, a sliding hatch) rides it: each move first
// takes the body along by as much as its ground moved since the last move, up only as far as a
// ceiling allows and sideways only as far as a wall allows.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace eng {

class Collider;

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
  int horizontalRays = 3;  // rays cast sideways over the box's height, >= 2
  int platformMask = -1;  // layer bits of solid ground and walls
  int oneWayMask = 0;     // layer bits of platforms that hold only from above
  bool gravityUp = false; // the ground is above the body
  int groundContacts = kNoGroundContacts;  // the rays' ground hits, coded as the header says
  Ref<Collider> ignoredCollider;  // the rays pass through it (the body's own contact collider)

  BodyCollisionState collisionState;

  // ---- operations ----
  // Moves by `delta` (world units) as far as the level allows; returns the move made.
  Vector2 Move(Vector2 delta);
  // Whether a wall is within `distance` of the body's side (-1 left, +1 right).
  bool TouchingWall(int side, float distance) const;

  void OnDisable() override;

  BodyController() = default;
  BodyController(const BodyController& other);

 private:
  struct Box {
    float left, right, bottom, top;
  };
  struct Hit {
    bool hit = false;
    float distance = 0;
    int layer = 0;
    Collider* collider = nullptr;
  };
  Box CurrentBox() const;
  // Solid colliders only: triggers never hold a body.
  Hit Cast(Vector2 origin, Vector2 direction, float length, uint32_t layerMask) const;
  float MoveHorizontally(const Box& box, float dx);
  float MoveVertically(const Box& box, float dy);
  // Casts the five rays downwards from the box's bottom; returns the nearest blocking hit
  // distance (or `length` when none blocks) and sets groundContacts.
  float CastBelow(const Box& box, float length, bool oneWayBlocks);
  float CastAbove(const Box& box, float length);
  // Takes the body along with its ground's move since the last move.
  void RideGround();

  // The nearest ground hit of the last cast on each side, and the moving ground the body stands
  // on with its body's position in the physics world then.
  Collider* lastBelow_ = nullptr;
  Collider* lastAbove_ = nullptr;
  Ref<Collider> ground_;
  Vector2 groundAt_{0, 0};
};

}  // namespace eng
