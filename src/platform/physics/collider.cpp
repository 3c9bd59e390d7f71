/*
 * Ties a collider to the physics world and answers queries from its Box2D fixtures. Enabling
 * registers it with the PhysicsWorld service, if there is one; disabling or destruction removes it
 * through the world kept in state_. Bounds, OverlapPoint and Cast read the fixtures held there, so
 * with none they yield a point-sized box, false and no hits.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cstring>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace eng {

SceneObject& Collision::Object() const { return collider->Object(); }

// Hashes the bit pattern, so 0.0 and -0.0 count as different values.
void ShapeHasher::Add(float v) {
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  Add(static_cast<uint64_t>(bits));
}

void ShapeHasher::Add(uint64_t v) {
  h_ = (h_ ^ v) * 0x9e3779b97f4a7c15ull;
  h_ ^= h_ >> 29;
}

void ShapeHasher::Add(const std::vector<Vector2>& points) {
  // The count goes in first, so the list's length is part of the hash.
  Add(static_cast<uint64_t>(points.size()));
  for (Vector2 p : points) Add(p);
}

Vector2 Collider::Position() const { return GetTransform().Position().XY(); }

void Collider::OnEnable() {
  if (PhysicsWorld* world = Object().GetEngine().GetService<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisable() {
  if (state_.world) state_.world->RemoveCollider(*this, false);
}

Collider::~Collider() {
  // The derived part is already destroyed here, so virtual calls such as BuildShapes no longer
  // reach the shape class.
  if (state_.world) state_.world->RemoveCollider(*this, true);
}

Bounds2D Collider::Bounds() const {
  const Vector2 at = Position();
  if (state_.fixtures.empty()) return {at, at};
  // Starts inside out, so the first child's box replaces both corners.
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const b2Fixture* f : state_.fixtures) {
    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      b2AABB box;
      f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
      lo = {std::min(lo.x, box.lowerBound.x), std::min(lo.y, box.lowerBound.y)};
      hi = {std::max(hi.x, box.upperBound.x), std::max(hi.y, box.upperBound.y)};
    }
  }
  return {lo, hi};
}

bool Collider::OverlapPoint(Vector2 worldPoint) const {
  for (const b2Fixture* f : state_.fixtures) {
    if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
  }
  return false;
}

int Collider::Cast(Vector2 direction, float distance, std::vector<RaycastHit>& hits, const QueryFilter& filter) const {
  hits.clear();
  if (!state_.world) return 0;
  QueryFilter own = filter;
  own.ignore = this;
  std::vector<RaycastHit> one;
  for (const b2Fixture* f : state_.fixtures) {
    const b2Shape& shape = *f->GetShape();
    if (shape.GetType() == b2Shape::e_chain) continue;  // outlines are not cast
    state_.world->CastShapeAll(shape, f->GetBody()->GetTransform(), direction, distance, own, one,
                               state_.rigidbody);
    hits.insert(hits.end(), one.begin(), one.end());
  }
  // Nearest first, because the pass below keeps the first hit of each collider: A at 1, B at 2, A
  // at 3 becomes A at 1, B at 2, and 2 is returned. Stable sorting leaves equal distances in
  // fixture order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  size_t out = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t k = 0; k < out && !seen; ++k) seen = hits[k].collider == hits[i].collider;
    // Compacts in place; out never passes i, so no unread hit is overwritten.
    if (!seen) hits[out++] = hits[i];
  }
  hits.resize(out);
  return static_cast<int>(hits.size());
}

}  // namespace eng
