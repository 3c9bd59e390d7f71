/*
 * Forwards static query and layer calls to the current PhysicsWorld, fetched anew on each call.
 * The overloads with a layer mask build a QueryFilter and go through the ones that take a filter.
 * Box and circle queries first turn their arguments into a Box2D shape and transform, then share
 * the world's OverlapShapeAll and CastShapeAll. Without a world, queries come back empty and the
 * layer calls return fixed fallbacks.
 */
#include "platform/physics/physics.h"

#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace eng {

// These three return null for a hit without a collider, so a missed query's result can be asked
// directly.
SceneObject* RaycastHit::Object() const { return collider ? &collider->Object() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

namespace {

// hitTriggers keeps its default of true, so the overloads that take a mask find triggers as well;
// leaving them out needs a QueryFilter.
QueryFilter Filter(uint32_t layerMask, const Collider* ignore = nullptr) {
  QueryFilter f;
  f.layerMask = layerMask;
  f.ignore = ignore;
  return f;
}

// Fills the shape and transform, or returns false when there is nothing to query with. NaN or
// infinite input is logged as an error, while a box that is merely too thin is turned down
// silently.
bool BoxShape(Vector2 center, Vector2 size, float angleDegrees, b2PolygonShape& shape, b2Transform& xf) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
      !std::isfinite(angleDegrees)) {
    Log::Error("physics: box query at " + ToString(center) + " of size " + ToString(size) + " is not a number");
    return false;
  }
  // Either side at or below Box2D's slop length is enough to refuse, since a polygon that flat has
  // no usable area.
  if (size.x <= b2_linearSlop || size.y <= b2_linearSlop) return false;
  // SetAsBox takes half extents: a size of (2, 1) is passed as 1 and 0.5. The box is centred on
  // its own origin, and the transform places and turns it.
  shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
  xf.Set({center.x, center.y}, angleDegrees * kDegToRad);
  return true;
}

// Works like BoxShape: input that is not finite is logged, a zero or negative radius silently
// finds nothing. The shape's own centre stays at zero, so the transform alone positions it.
bool CircleShape(Vector2 center, float radius, b2CircleShape& shape, b2Transform& xf) {
  if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(radius)) {
    Log::Error("physics: circle query at " + ToString(center) + " is not a number");
    return false;
  }
  if (radius <= 0) return false;
  shape.m_radius = radius;
  xf.Set({center.x, center.y}, 0);
  return true;
}

}  // namespace

PhysicsWorld* Physics::World() { return PhysicsWorld::Current(); }

RaycastHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask, const Collider* ignore) {
  return Raycast(origin, direction, distance, Filter(layerMask, ignore));
}

RaycastHit Physics::Raycast(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter) {
  PhysicsWorld* w = World();
  // The empty RaycastHit has a null collider and therefore tests false, the same as a ray that met
  // nothing.
  return w ? w->Raycast(origin, direction, distance, filter) : RaycastHit{};
}

int Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance, const QueryFilter& filter,
                        std::vector<RaycastHit>& hits) {
  // Cleared before the world is looked up, so a reused vector holds no old hits when there is no
  // world.
  hits.clear();
  PhysicsWorld* w = World();
  return w ? w->RaycastAll(origin, direction, distance, filter, hits) : 0;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  RaycastAll(origin, direction, distance, Filter(layerMask), hits);
  return hits;
}

Collider* Physics::OverlapPoint(Vector2 point, uint32_t layerMask) {
  std::vector<Collider*> out;
  // front() is read only when the count is above 0. It is whichever collider the world listed
  // first; no distance is compared here, so callers who care which one they get should use
  // OverlapPointAll.
  return OverlapPointAll(point, Filter(layerMask), out) > 0 ? out.front() : nullptr;
}

Collider* Physics::OverlapBox(Vector2 center, Vector2 size, float angleDegrees, uint32_t layerMask) {
  std::vector<Collider*> out;
  return OverlapBoxAll(center, size, angleDegrees, Filter(layerMask), out) > 0 ? out.front() : nullptr;
}

Collider* Physics::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  return OverlapCircleAll(center, radius, Filter(layerMask), out) > 0 ? out.front() : nullptr;
}

int Physics::OverlapPointAll(Vector2 point, const QueryFilter& filter, std::vector<Collider*>& out) {
  out.clear();
  PhysicsWorld* w = World();
  return w ? w->OverlapPointAll(point, filter, out) : 0;
}

int Physics::OverlapBoxAll(Vector2 center, Vector2 size, float angleDegrees, const QueryFilter& filter,
                           std::vector<Collider*>& out) {
  out.clear();
  PhysicsWorld* w = World();
  b2PolygonShape shape;
  b2Transform xf;
  // The world is tested first, so without one the shape is not built and bad input is not logged.
  if (!w || !BoxShape(center, size, angleDegrees, shape, xf)) return 0;
  return w->OverlapShapeAll(shape, xf, filter, out);
}

int Physics::OverlapCircleAll(Vector2 center, float radius, const QueryFilter& filter, std::vector<Collider*>& out) {
  out.clear();
  PhysicsWorld* w = World();
  b2CircleShape shape;
  b2Transform xf;
  if (!w || !CircleShape(center, radius, shape, xf)) return 0;
  return w->OverlapShapeAll(shape, xf, filter, out);
}

RaycastHit Physics::BoxCast(Vector2 center, Vector2 size, float angleDegrees, Vector2 direction, float distance,
                            uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  // Taking the front as the first collider met relies on CastShapeAll returning its hits nearest
  // first.
  return BoxCastAll(center, size, angleDegrees, direction, distance, Filter(layerMask), hits) > 0 ? hits.front()
                                                                                                  : RaycastHit{};
}

RaycastHit Physics::CircleCast(Vector2 center, float radius, Vector2 direction, float distance, uint32_t layerMask) {
  std::vector<RaycastHit> hits;
  return CircleCastAll(center, radius, direction, distance, Filter(layerMask), hits) > 0 ? hits.front() : RaycastHit{};
}

int Physics::BoxCastAll(Vector2 center, Vector2 size, float angleDegrees, Vector2 direction, float distance,
                        const QueryFilter& filter, std::vector<RaycastHit>& hits) {
  hits.clear();
  PhysicsWorld* w = World();
  b2PolygonShape shape;
  b2Transform xf;
  if (!w || !BoxShape(center, size, angleDegrees, shape, xf)) return 0;
  return w->CastShapeAll(shape, xf, direction, distance, filter, hits);
}

int Physics::CircleCastAll(Vector2 center, float radius, Vector2 direction, float distance, const QueryFilter& filter,
                           std::vector<RaycastHit>& hits) {
  hits.clear();
  PhysicsWorld* w = World();
  b2CircleShape shape;
  b2Transform xf;
  if (!w || !CircleShape(center, radius, shape, xf)) return 0;
  return w->CastShapeAll(shape, xf, direction, distance, filter, hits);
}

int Physics::NameToLayer(std::string_view name) {
  PhysicsWorld* w = World();
  // Without a world the answer is -1, the same as for an unknown name, so check it before using it
  // as a shift count.
  return w ? w->Layers().NameToLayer(name) : -1;
}

uint32_t Physics::GetMask(std::initializer_list<std::string_view> names) {
  PhysicsWorld* w = World();
  // The fallback is 0, a mask with no layers, whereas GetLayerCollisionMask falls back to every
  // layer.
  return w ? w->Layers().GetMask(names) : 0;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The flag is inverted because the table stores which pairs meet. Without a world the call has
  // no effect, and the setting is not kept for later.
  if (PhysicsWorld* w = World()) w->SetLayersMeet(a, b, !ignore);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
  PhysicsWorld* w = World();
  // kAllLayers matches a fresh table, where every pair meets. With a world, a layer outside 0 to
  // 31 gives 0 instead.
  return w ? w->Layers().CollisionMask(layer) : kAllLayers;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = World();
  // Meets is false for a layer outside 0 to 31, so with a world such a pair is reported as
  // ignored; without one, no pair is.
  return w ? !w->Layers().Meets(a, b) : false;
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace eng
