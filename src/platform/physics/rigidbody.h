#pragma once
// A body: the colliders on its object and its descendants move with it. Static bodies never
// move; kinematic ones move by their velocity or by their transform (synced before each
// step); dynamic ones are simulated (gravity scale, velocity, forces) and write their pose
// back to the transform after each step. An object without a body is static.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;

namespace eng {

class Collider;
class PhysicsWorld;
struct RaycastHit;
struct QueryFilter;

enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode { Force = 0, Impulse = 1 };

namespace detail {
struct BodyState {
  BodyState() = default;
  BodyState(const BodyState&) {}
  BodyState& operator=(const BodyState&) = default;

  PhysicsWorld* world = nullptr;
  int index = -1;
  b2Body* body = nullptr;
  uint64_t version = 0;  // transform version at the last sync or write-back
  Vector2 syncedPosition;
  float syncedAngle = 0;
  BodyType appliedType = BodyType::Dynamic;
  bool moveQueued = false;  // MovePosition this step
  Vector2 moveTarget;
  Vector2 pendingVelocity;  // set before the body joined a world
  float pendingAngularVelocity = 0;
};
}  // namespace detail

class Rigidbody : public Component {
  FK_COMPONENT(Rigidbody)
 public:
  // ---- fields as the scene sets them ----
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1.0f;   // factor of the world's gravity; 0 floats, negative falls up
  float linearDrag = 0.0f;     // velocity damping per second, >= 0
  float angularDrag = 0.05f;   // spin damping per second, >= 0
  bool freezeRotation = false;
  bool neverSleep = false;

  // ---- operations ----
  BodyType GetBodyType() const { return bodyType; }
  void SetBodyType(BodyType type);
  bool IsStatic() const { return bodyType == BodyType::Static; }

  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  float AngularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
  // Moves a kinematic or dynamic body to the point during the next step (it sweeps there, so
  // it meets what lies between).
  void MovePosition(Vector2 position);
  Vector2 Position() const;
  void SetNeverSleep(bool value);
  bool IsAwake() const;
  void WakeUp();

  // Casts every collider of this body along direction × distance, against everything but
  // this body's own colliders; hits sorted by distance, nearest first.
  int Cast(Vector2 direction, float distance, std::vector<RaycastHit>& hits, const QueryFilter& filter) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

  detail::BodyState& State() { return state_; }
  const detail::BodyState& State() const { return state_; }

 private:
  detail::BodyState state_;
};

}  // namespace eng
