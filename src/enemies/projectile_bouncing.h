#pragma once
// The hopping child of a bouncing projectile: it moves its root along x and, after the hop's
// top (the animation's FallingNow event), down; a landing lifts the root and starts the next
// hop. Lava, a sensor or 8 s end it, which returns the root to its pool.

#include <string>

#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace fk {

class ProjectileBouncing : public eng::Component {
  FK_COMPONENT(ProjectileBouncing)
 public:
  static constexpr float kLifetime = 8;  // seconds

  eng::Ref<eng::Animator> myAnim;
  std::string BounceName;  // the animator state of one hop
  eng::ObjectRef parentObject;
  float speedValue = 0;    // units per step, signed
  float fallingValue = 0;  // units per step downward while falling
  float nudgeValue = 0;    // lift on landing
  bool Falling = false;
  float timeOut = 0;
  bool active = false;
  bool bouncingProjectile = false;

  void StartBouncing();
  void FallingNow();
  void ResetNow();

  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
