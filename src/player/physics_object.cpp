#include "player/physics_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace fk {

void PhysicsObject::Describe(eng::ClassBuilder<PhysicsObject>& c) {
  c.Field("minGroundNormalY", &PhysicsObject::minGroundNormalY)
      .Field("gravityModifier", &PhysicsObject::gravityModifier)
      .Field("rb2d", &PhysicsObject::rb2d);
}

PhysicsObject::PhysicsObject(const PhysicsObject& other)
    : eng::Component(other),
      minGroundNormalY(other.minGroundNormalY),
      gravityModifier(other.gravityModifier),
      targetVelocity(other.targetVelocity),
      velocity(other.velocity),
      groundNormal(other.groundNormal),
      grounded(other.grounded),
      rb2d(other.rb2d) {}

void PhysicsObject::OnCreate() {
  if (!rb2d) rb2d = GetComponent<eng::Rigidbody>();
  hits_.reserve(kHitBuffer);
}

void PhysicsObject::OnFrame() {
  targetVelocity = {};
  ComputeVelocity();
}

void PhysicsObject::OnPhysicsStep() {
  const eng::PhysicsWorld* world = eng::Physics::World();
  const eng::Vector2 gravity = world != nullptr ? world->Gravity() : eng::Vector2(0, -9.81f);
  const float dt = eng::Time::fixedDeltaTime();
  velocity = velocity + gravity * (gravityModifier * dt);
  velocity.x = targetVelocity.x;
  grounded = false;
  const eng::Vector2 delta = velocity * dt;
  const eng::Vector2 alongGround{groundNormal.y, -groundNormal.x};
  Move(alongGround * delta.x, false);
  Move({0, delta.y}, true);
}

void PhysicsObject::Move(eng::Vector2 move, bool yMovement) {
  eng::Rigidbody* body = rb2d.Get();
  float distance = move.Length();
  if (body == nullptr || distance <= kMinMoveDistance) return;
  eng::QueryFilter filter;
  filter.layerMask = eng::Physics::GetLayerCollisionMask(Object().GetLayer());
  filter.hitTriggers = false;
  hits_.clear();
  body->Cast(move.Normalized(), distance + kShellRadius, hits_, filter);
  const size_t count = std::min(hits_.size(), static_cast<size_t>(kHitBuffer));
  const eng::Vector2 dir = move.Normalized();
  const eng::Vector3 at = GetTransform().Position();
  for (size_t i = 0; i < count; ++i) {
    // The cast also reports a surface the body is leaving (the ground under a jump), with its
    // normal turned against the move: only what lies ahead of the body's centre stands in the way.
    const eng::Vector2 toHit{hits_[i].point.x - at.x, hits_[i].point.y - at.y};
    if (toHit.x * dir.x + toHit.y * dir.y <= 0 && hits_[i].distance < kShellRadius * 2) continue;
    eng::Vector2 normal = hits_[i].normal;
    if (normal.y > minGroundNormalY) {
      grounded = true;
      if (yMovement) {
        groundNormal = normal;
        normal.x = 0;
      }
    }
    const float projection = velocity.x * normal.x + velocity.y * normal.y;
    if (projection < 0) velocity = velocity - normal * projection;
    // A body resting within the shell touches its ground: only a surface that faces the move
    // stops it, so that it can slide along or lift off what it stands on.
    const eng::Vector2 facing = hits_[i].normal;
    if (move.x * facing.x + move.y * facing.y >= 0) continue;
    distance = std::min(distance, hits_[i].distance - kShellRadius);
  }
  eng::Transform& t = GetTransform();
  const eng::Vector3 p = t.Position();
  const eng::Vector2 step = dir * std::max(distance, 0.0f);
  t.SetPosition({p.x + step.x, p.y + step.y, p.z});
  eng::Physics::SyncTransforms();
}

}  // namespace fk
