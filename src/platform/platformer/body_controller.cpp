#include "platform/platformer/body_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace eng {

namespace {
// The rays on the ground side reach this much further than the move, so that a body resting
// on the ground (or hanging over a ledge) reads its contacts on every pass.
constexpr float kGroundProbe = 0.05f;
// A gap this small counts as touching.
constexpr float kContactEpsilon = 0.001f;

uint32_t Mask(int bits) { return static_cast<uint32_t>(bits); }

// The body a collider moves with, where the physics world has it (the ray casts see the same);
// none for static ground, which never moves.
const Rigidbody* MovingBodyOf(const Collider& c) {
  const Rigidbody* rb = c.State().rigidbody;
  return rb != nullptr && rb->bodyType != BodyType::Static ? rb : nullptr;
}
}  // namespace

void BodyController::Describe(ClassBuilder<BodyController>& c) {
  c.Field("size", &BodyController::size)
      .Field("center", &BodyController::center)
      .Field("skinWidth", &BodyController::skinWidth)
      .Field("horizontalRays", &BodyController::horizontalRays)
      .Field("platformMask", &BodyController::platformMask)
      .Field("oneWayMask", &BodyController::oneWayMask)
      .Field("gravityUp", &BodyController::gravityUp)
      .Field("groundContacts", &BodyController::groundContacts)
      .Field("ignoredCollider", &BodyController::ignoredCollider);
}

// The collision state belongs to the live body.
BodyController::BodyController(const BodyController& other)
    : Component(other),
      size(other.size),
      center(other.center),
      skinWidth(other.skinWidth),
      horizontalRays(other.horizontalRays),
      platformMask(other.platformMask),
      oneWayMask(other.oneWayMask),
      gravityUp(other.gravityUp),
      groundContacts(other.groundContacts),
      ignoredCollider(other.ignoredCollider) {}

// Without this, the contacts of the last move would stay readable until the next Move.
// groundContacts is not reset.
void BodyController::OnDisable() { collisionState = {}; }

BodyController::Hit BodyController::Cast(Vector2 origin, Vector2 direction, float length, uint32_t layerMask) const {
  QueryFilter filter;
  filter.layerMask = layerMask;
  filter.ignore = ignoredCollider.Get();
  filter.hitTriggers = false;
  RaycastHit hit = Physics::Raycast(origin, direction, length, filter);
  if (!hit) return {};
  return {true, hit.distance, hit.collider->Object().GetLayer(), hit.collider};
}

BodyController::Box BodyController::CurrentBox() const {
  Vector2 c = GetTransform().Position().XY() + center;
  // A skin wider than the box would turn the rays around.
  float halfW = std::max(size.x * 0.5f, skinWidth);
  // With size.y 0.02 and skin 0.02 the half height grows from 0.01 to 0.02, and the rays' start
  // points meet at the centre instead of crossing.
  float halfH = std::max(size.y * 0.5f, skinWidth);
  return {c.x - halfW, c.x + halfW, c.y - halfH, c.y + halfH};
}

Vector2 BodyController::Move(Vector2 delta) {
  collisionState = {};
  if (!IsActiveAndEnabled()) return {};
  RideGround();
  collisionState = {};
  lastBelow_ = lastAbove_ = nullptr;
  Box box = CurrentBox();
  float dx = MoveHorizontally(box, delta.x);
  box.left += dx;
  box.right += dx;
  float dy = MoveVertically(box, delta.y);
  collisionState.onGround = gravityUp ? collisionState.collidingAbove : collisionState.collidingBelow;
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + Vector3(dx, dy, 0));
  Collider* ground = collisionState.onGround ? (gravityUp ? lastAbove_ : lastBelow_) : nullptr;
  const Rigidbody* moving = ground ? MovingBodyOf(*ground) : nullptr;
  ground_ = moving ? ground : nullptr;
  if (moving) groundAt_ = moving->State().syncedPosition;
  return {dx, dy};
}

void BodyController::RideGround() {
  Collider* ground = ground_.Get();
  const Rigidbody* moving = ground && ground->IsActiveAndEnabled() ? MovingBodyOf(*ground) : nullptr;
  if (moving == nullptr) {
    ground_ = nullptr;
    return;
  }
  const Vector2 moved = moving->State().syncedPosition - groundAt_;
  if (moved.x == 0 && moved.y == 0) return;
  const int pattern = groundContacts;  // the ride's casts are no ground reading
  Box box = CurrentBox();
  const float dx = MoveHorizontally(box, moved.x);
  box.left += dx;
  box.right += dx;
  // Toward the ground the body simply follows it; away from it, up to whatever is in the way.
  const bool away = gravityUp ? moved.y < 0 : moved.y > 0;
  float dy = moved.y;
  if (away) {
    const float room = (gravityUp ? CastBelow(box, skinWidth + -moved.y, false) : CastAbove(box, skinWidth + moved.y)) - skinWidth;
    dy = (moved.y > 0 ? 1.0f : -1.0f) * std::clamp(room, 0.0f, std::fabs(moved.y));
  }
  groundContacts = pattern;
  Transform& t = GetTransform();
  t.SetPosition(t.Position() + Vector3(dx, dy, 0));
}

float BodyController::MoveHorizontally(const Box& box, float dx) {
  // No sideways move means no side rays, so a body at rest against a wall reports no side contact;
  // TouchingWall answers that case.
  if (dx == 0) return 0;
  const int side = dx > 0 ? 1 : -1;
  const float originX = side > 0 ? box.right - skinWidth : box.left + skinWidth;
  const float length = skinWidth + std::fabs(dx);
  // At least two, since the spacing divides by rays - 1.
  const int rays = std::max(horizontalRays, 2);
  // Drawn in by the skin at both ends, so the floor the body rests on is not taken for a wall.
  const float y0 = box.bottom + skinWidth, y1 = box.top - skinWidth;
  float nearest = length;
  for (int i = 0; i < rays; ++i) {
    float y = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(rays - 1);
    Hit hit = Cast({originX, y}, {static_cast<float>(side), 0}, length, Mask(platformMask));
    if (hit.hit) nearest = std::min(nearest, hit.distance);
  }
  if (nearest >= length) return dx;
  (side > 0 ? collisionState.collidingRight : collisionState.collidingLeft) = true;
  // With skin 0.02 and dx 0.3 the rays are 0.32 long; a hit at 0.12 allows a move of 0.1. The
  // floor of zero keeps a body already inside the skin from being pushed back out.
  return static_cast<float>(side) * std::max(nearest - skinWidth, 0.0f);
}

float BodyController::MoveVertically(const Box& box, float dy) {
  // With gravity pointing up the rays below go out only while the body moves down; the
  // ground-contact pattern keeps its last value on the other passes.
  const bool castBelow = !gravityUp || dy < 0;
  // When dy is 0 just the ground side is cast, and otherwise the tests on dy's sign below let one
  // block at most change the result.
  const bool castAbove = gravityUp || dy > 0;
  float result = dy;
  if (castBelow) {
    // At rest with gravity down and skin 0.02 this is 0.07: the skin plus the probe.
    float reach = skinWidth + std::max(-dy, 0.0f) + (gravityUp ? 0.0f : kGroundProbe);
    const float nearest = CastBelow(box, reach, dy <= 0);
    const float gap = nearest - skinWidth;
    // The probe sees further than the body moves, so a hit alone is no landing. With skin 0.02 and
    // dy -0.1, a hit at 0.15 leaves a gap of 0.13, more than 0.101, and the body falls the full
    // 0.1; a hit at 0.1 stops it after 0.08.
    if (dy <= 0 && nearest < reach && gap <= -dy + kContactEpsilon) {
      collisionState.collidingBelow = true;
      result = -gap;  // may lift a body that sank in by up to the skin
    }
  }
  if (castAbove) {
    float reach = skinWidth + std::max(dy, 0.0f) + (gravityUp ? kGroundProbe : 0.0f);
    const float nearest = CastAbove(box, reach);
    const float gap = nearest - skinWidth;
    if (dy >= 0 && nearest < reach && gap <= dy + kContactEpsilon) {
      collisionState.collidingAbove = true;
      // A negative gap pushes the body down, out of a ceiling it sank into.
      result = gap;
    }
  }
  return result;
}

float BodyController::CastBelow(const Box& box, float length, bool oneWayBlocks) {
  const uint32_t solid = Mask(platformMask);
  const uint32_t oneWay = Mask(oneWayMask) & ~solid;
  const float x0 = box.left + skinWidth, x1 = box.right - skinWidth;
  const float originY = box.bottom + skinWidth;
  float nearest = length;
  int contacts = kNoGroundContacts;
  int digit = 10000;
  for (int i = 0; i < kGroundRays; ++i, digit /= 10) {
    Vector2 origin{x0 + (x1 - x0) * static_cast<float>(i) / (kGroundRays - 1), originY};
    Hit hit = Cast(origin, {0, -1}, length, solid | oneWay);
    if (!hit.hit) continue;
    contacts += digit;
    bool isOneWay = (oneWay >> hit.layer) & 1u;
    // A one-way platform holds a body only from above: not one the ray starts inside, and
    // never while the body rises through it.
    if (isOneWay && (!oneWayBlocks || hit.distance <= 0)) {
      hit = Cast(origin, {0, -1}, length, solid);
      if (!hit.hit) continue;
    }
    if (hit.distance < nearest) lastBelow_ = hit.collider;
    nearest = std::min(nearest, hit.distance);
  }
  groundContacts = contacts;
  return nearest;
}

float BodyController::CastAbove(const Box& box, float length) {
  const float x0 = box.left + skinWidth, x1 = box.right - skinWidth;
  const float originY = box.top - skinWidth;
  float nearest = length;
  for (int i = 0; i < kGroundRays; ++i) {
    Vector2 origin{x0 + (x1 - x0) * static_cast<float>(i) / (kGroundRays - 1), originY};
    Hit hit = Cast(origin, {0, 1}, length, Mask(platformMask));
    if (hit.hit && hit.distance < nearest) lastAbove_ = hit.collider;
    if (hit.hit) nearest = std::min(nearest, hit.distance);
  }
  return nearest;
}

// Casts from the body's present position and changes no collision flags, so it can be asked before
// or after Move.
bool BodyController::TouchingWall(int side, float distance) const {
  if (!IsActiveAndEnabled() || side == 0) return false;
  Box box = CurrentBox();
  const float originX = side > 0 ? box.right - skinWidth : box.left + skinWidth;
  const int rays = std::max(horizontalRays, 2);
  const float y0 = box.bottom + skinWidth, y1 = box.top - skinWidth;
  for (int i = 0; i < rays; ++i) {
    float y = y0 + (y1 - y0) * static_cast<float>(i) / static_cast<float>(rays - 1);
    // Adding the skin makes `distance` count from the box's side: skin 0.02 and distance 0.1 give
    // rays of 0.12.
    if (Cast({originX, y}, {static_cast<float>(side > 0 ? 1 : -1), 0}, skinWidth + distance,
                      Mask(platformMask)).hit) {
      return true;
    }
  }
  return false;
}

}  // namespace eng
