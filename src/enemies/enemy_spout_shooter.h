#pragma once
// The spout shooter: every timeBetweenShots it squashes down for 1 s, springs up and throws a
// bouncing projectile. Squished, it drops its rewards and goes.

#include "platform/core/component.h"

namespace fk {

class ProjectileBouncingPoolController;

class EnemySpoutShooter : public eng::Component {
  FK_COMPONENT(EnemySpoutShooter)
 public:
  // preFiring and firing are named but never set.
  enum class EnemyStates { idle = 0, preFiring, firing, dead };

  EnemyStates enemyStatus = EnemyStates::idle;
  float timeBetweenShots = 2;  // seconds between shots, > 0
  float projectileSpeed = 0;  // units per physics step, signed
  eng::ObjectRef launchPoint;
  float nextShot = 0;
  float objectPosY = 0;
  eng::Ref<ProjectileBouncingPoolController> projectilePool;  // found at start
  eng::ObjectRef rewardsScript;  // the object with the reward dropper; none: this object

  void FireNow();
  void Squished(int side);

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace fk
