#pragma once
// A prototype's physics base: moves its body each physics step under gravity by casting it along
// the move and stopping just short of hits; a hit whose normal points up steeply enough is ground.
// Derived prototypes set targetVelocity (x) and velocity (y) in ComputeVelocity every frame.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace fk {

class PhysicsObject : public eng::Component {
  FK_COMPONENT(PhysicsObject)

 public:
  static constexpr float kMinMoveDistance = 0.001f;
  static constexpr float kShellRadius = 0.01f;
  static constexpr int kHitBuffer = 16;

  // ---- fields as the scene sets them ----
  float minGroundNormalY = 0.65f;
  float gravityModifier = 1;  // factor of the world's gravity; 0 floats
  eng::Vector2 targetVelocity;
  eng::Vector2 velocity;
  eng::Vector2 groundNormal{0, 1};
  bool grounded = false;
  eng::Ref<eng::Rigidbody> rb2d;  // this object's, when not set

  PhysicsObject() = default;

  void OnCreate() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 protected:
  virtual void ComputeVelocity() {}
  PhysicsObject(const PhysicsObject& other);

 private:
  void Move(eng::Vector2 move, bool yMovement);
  std::vector<eng::RaycastHit> hits_;
};

}  // namespace fk
