#pragma once
// The base of every collider: solid or trigger, enabled flag, the object's layer. A collider
// takes part in the physics world while it is enabled and its object is active; its shapes
// follow the object's world transform (negative scale mirrors them).
//
// Contact hooks (OnTriggerEnter/Stay/Exit, OnCollisionEnter/Stay/Exit on eng::Component) go to
// every component of the collider's object, after the physics step.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/affine2.h"

class b2Body;
class b2Fixture;
struct b2FixtureProxy;

namespace eng {

class PhysicsWorld;
class Rigidbody;
struct RaycastHit;
struct QueryFilter;

// One point of a solid contact, in world space. The normal points from the other collider
// toward the one that receives the callback (a ball resting on the floor sees (0, 1)).
struct ContactPoint {
  Vector2 point;
  Vector2 normal;
  float separation = 0;  // negative while the shapes overlap
};

// What a solid contact callback receives.
struct Collision {
  Collider* collider = nullptr;     // the other collider
  Collider* ownCollider = nullptr;  // the receiving object's collider of this contact
  Rigidbody* rigidbody = nullptr;   // the other collider's body, null when it is static
  Vector2 relativeVelocity;         // the other body's velocity minus the own one
  std::vector<ContactPoint> contacts;  // empty on exit

  SceneObject& Object() const;  // the other collider's object
  int ContactCount() const { return static_cast<int>(contacts.size()); }
};

// World-space axis-aligned bounds.
struct Bounds2D {
  Vector2 min, max;
  Vector2 Center() const { return (min + max) * 0.5f; }
  Vector2 Size() const { return max - min; }
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// A collider's geometry in its object's local space (offset applied), before the world
// transform. Polygons may be concave; loops are closed outlines with the solid side on the left.
struct LocalShapes {
  struct Circle {
    Vector2 center;
    float radius = 0;
  };
  std::vector<std::vector<Vector2>> polygons;
  std::vector<Circle> circles;
  std::vector<std::vector<Vector2>> polylines;  // two-sided segments between successive points
  std::vector<std::vector<Vector2>> loops;
  void Clear() {
    polygons.clear();
    circles.clear();
    polylines.clear();
    loops.clear();
  }
};

// Hashes what a collider's shape depends on, so that a change found at the next step
// rebuilds its fixtures (scene code may write the fields directly).
class ShapeHasher {
 public:
  void Add(float v);
  void Add(Vector2 v) { Add(v.x); Add(v.y); }
  void Add(uint64_t v);
  void Add(bool v) { Add(static_cast<uint64_t>(v)); }
  void Add(const std::vector<Vector2>& points);
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

namespace detail {
// What a collider's fixtures were built from: its own fields, compared as they stand (by their
// bits, so that a NaN compares equal to itself), and its subclass's shape inputs, hashed.
struct ColliderInputs {
  bool isTrigger = false;
  int layer = 0;
  uint32_t bits[5] = {0, 0, 0, 0, 0};  // offset x, y, density, friction, bounciness
  uint64_t shape = 0;
  bool operator==(const ColliderInputs&) const = default;
};

// The static shapes near one moving child, found with some room to spare so that the next
// steps can reuse them while the child stays inside that room and no static shape changed.
struct NearbyStatics {
  float lo[2] = {0, 0}, hi[2] = {0, 0};
  uint64_t epoch = 0;  // 0: never filled
  std::vector<b2FixtureProxy*> proxies;
};

// Runtime link into the physics world. Never copied: a template copy starts detached.
struct ColliderState {
  ColliderState() = default;
  ColliderState(const ColliderState&) {}
  ColliderState& operator=(const ColliderState&) = default;  // resets by assigning a fresh state

  PhysicsWorld* world = nullptr;
  uint32_t serial = 0;  // unique within the world: pair keys
  int index = -1;       // position in the world's collider list
  b2Body* body = nullptr;
  bool ownsBody = false;  // a static collider's own Box2D body
  Rigidbody* rigidbody = nullptr;
  std::vector<b2Fixture*> fixtures;
  Affine2 relative;          // object-local to body frame, as built
  uint64_t version = 0;      // transform version at the last sync
  uint64_t aboveVersion = 0; // the parent chain's version at the last placement
  Vector3 ownScale, ownAngles;  // the object's local scale and angles at the last placement
  ColliderInputs inputs;     // at the last build
  bool built = false;        // synced at least once
  bool refused = false;      // the shape was refused (logged) for this hash
  bool movedLogged = false;  // "moved without a body" was logged
  uint64_t joinedStep = 0;   // the world's step count when it joined: later moves are moves
  Affine2 placed;            // object-local to world at the last sync
  std::vector<NearbyStatics> nearby;  // per fixture child, while the collider moves
};
}  // namespace detail

class Collider : public Component {
 public:
  // ---- fields as the scene sets them ----
  bool isTrigger = false;
  Vector2 offset;
  float density = 1.0f;
  float friction = 0.4f;
  float bounciness = 0.0f;

  // ---- operations ----
  bool IsTrigger() const { return isTrigger; }
  // The body this collider moves with (on its object or an ancestor), null when static.
  Rigidbody* AttachedRigidbody() const { return state_.rigidbody; }
  // The world position of the collider's object.
  Vector2 Position() const;
  // World bounds of the built shapes (empty at the object's position when not in the world).
  Bounds2D Bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  // Whether this collider currently takes part in the physics world.
  bool InWorld() const { return state_.world != nullptr && !state_.fixtures.empty(); }
  // Casts this collider's shapes along direction × distance; hits sorted by distance.
  int Cast(Vector2 direction, float distance, std::vector<RaycastHit>& hits, const QueryFilter& filter) const;

  // The geometry in object-local space. An error text refuses the collider (logged once).
  virtual std::string BuildShapes(LocalShapes& out) const = 0;
  // Adds the subclass's shape inputs (the base ones are added by the world).
  virtual void HashShape(ShapeHasher& h) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  detail::ColliderState& State() { return state_; }
  const detail::ColliderState& State() const { return state_; }

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

  // The base fields, for the subclasses' Describe.
  template <class T>
  static void DescribeCollider(ClassBuilder<T>& c) {
    c.Field("isTrigger", &Collider::isTrigger)
        .Field("offset", &Collider::offset)
        .Field("density", &Collider::density)
        .Field("friction", &Collider::friction)
        .Field("bounciness", &Collider::bounciness);
  }

 private:
  detail::ColliderState state_;
};

}  // namespace eng
