/*
 * Connects a body component to its Box2D body through the state it shares with PhysicsWorld.
 * Enabling and disabling join and leave the world, and setters change the Box2D body directly when
 * there is one. Without one, velocities are kept as pending values and read back from there, while
 * forces are dropped. Vectors and speeds that are not finite are refused with a log line.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace eng {
namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void Rigidbody::Describe(ClassBuilder<Rigidbody>& c) {
  c.Field("bodyType", &Rigidbody::bodyType)
      .Field("gravityScale", &Rigidbody::gravityScale)
      .Field("linearDrag", &Rigidbody::linearDrag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("neverSleep", &Rigidbody::neverSleep)
      .Method("WakeUp", &Rigidbody::WakeUp);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = Object().GetEngine().GetService<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (state_.world) state_.world->RemoveBody(*this);
}

// Covers a body destroyed while still joined, since the world holds plain pointers to its bodies.
Rigidbody::~Rigidbody() {
  if (state_.world) state_.world->RemoveBody(*this);
}

void Rigidbody::SetBodyType(BodyType type) {
  // Stored first, because ApplyBodySettings is handed only this body to read the type from.
  bodyType = type;
  if (state_.world) state_.world->ApplyBodySettings(*this);
}

Vector2 Rigidbody::Velocity() const {
  if (!state_.body) return state_.pendingVelocity;
  const b2Vec2 v = state_.body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody::SetVelocity(Vector2 velocity) {
  if (!Finite(velocity)) {
    Log::Error("physics: velocity " + ToString(velocity) + " of \"" + Object().GetName() + "\" is not a number; kept");
    return;
  }
  if (!state_.body) {
    state_.pendingVelocity = velocity;
    return;
  }
  state_.body->SetLinearVelocity({velocity.x, velocity.y});
  if (velocity.SqrLength() > 0) state_.body->SetAwake(true);
}

float Rigidbody::AngularVelocity() const {
  // Both sources are in radians; a pending 180 degrees is stored as about 3.14.
  return state_.body ? state_.body->GetAngularVelocity() * kRadToDeg : state_.pendingAngularVelocity * kRadToDeg;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  if (!std::isfinite(degreesPerSecond)) {
    Log::Error("physics: angular velocity of \"" + Object().GetName() + "\" is not a number; kept");
    return;
  }
  if (!state_.body) {
    state_.pendingAngularVelocity = degreesPerSecond * kDegToRad;
    return;
  }
  state_.body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody::AddForce(Vector2 force, ForceMode mode) {
  if (!Finite(force)) {
    Log::Error("physics: force " + ToString(force) + " on \"" + Object().GetName() + "\" is not a number; ignored");
    return;
  }
  if (!state_.body || bodyType != BodyType::Dynamic) return;
  // An impulse changes velocity at once, a force over the step: on mass 2, an impulse of 4 adds 2,
  // a force of 4 adds 0.04 in a 0.02 s step. The true flag wakes the body.
  if (mode == ForceMode::Impulse) state_.body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else state_.body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody::MovePosition(Vector2 position) {
  if (!Finite(position)) {
    Log::Error("physics: move of \"" + Object().GetName() + "\" to " + ToString(position) + " is not a number; ignored");
    return;
  }
  // Only queued: a second call before the step replaces the first target.
  state_.moveQueued = true;
  state_.moveTarget = position;
}

Vector2 Rigidbody::Position() const {
  if (!state_.body) return GetTransform().Position().XY();
  const b2Vec2 p = state_.body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody::SetNeverSleep(bool value) {
  neverSleep = value;
  if (state_.world) state_.world->ApplyBodySettings(*this);
}

bool Rigidbody::IsAwake() const { return state_.body && state_.body->IsAwake(); }

void Rigidbody::WakeUp() {
  if (state_.body) state_.body->SetAwake(true);
}

int Rigidbody::Cast(Vector2 direction, float distance, std::vector<RaycastHit>& hits, const QueryFilter& filter) const {
  hits.clear();
  if (!state_.world) return 0;
  std::vector<RaycastHit> one;
  for (Collider* c : Object().GetComponentsInChildren<Collider>()) {
    // A descendant may carry its own body, whose colliders are not part of this cast.
    if (c->AttachedRigidbody() != this) continue;
    c->Cast(direction, distance, one, filter);
    hits.insert(hits.end(), one.begin(), one.end());
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // Keeps the first hit per collider, which after the sort is the nearest. If two colliders of
  // this body meet A at 2 and 1.5 and one meets B at 3, A at 1.5 and B at 3 remain.
  size_t out = 0;
  for (size_t i = 0; i < hits.size(); ++i) {
    bool seen = false;
    for (size_t k = 0; k < out && !seen; ++k) seen = hits[k].collider == hits[i].collider;
    if (!seen) hits[out++] = hits[i];
  }
  hits.resize(out);
  return static_cast<int>(hits.size());
}

}  // namespace eng
