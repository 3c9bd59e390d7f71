#pragma once
// The stationary shooter: a player in its targeting trigger starts a wind-up whose animation
// event fires a straight projectile; after recoveryTime it may attack again. Squished, it
// drops its rewards and goes.

#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace fk {

class ProjectileStraightPoolController;

class EnemyShooter : public eng::Component {
  FK_COMPONENT(EnemyShooter)
 public:
  // attack, postAttack and dead are named but never set.
  enum class Status { idle = 0, preAttack, attack, postAttack, dead };

  Status EnemyStatus = Status::idle;
  eng::Ref<eng::Animator> myAnim;
  eng::ObjectRef launchPoint;
  float weaponSpeed = 0;  // units per physics step, signed
  float recoveryTime = 0;  // seconds from a shot to idle again, >= 0
  eng::Ref<ProjectileStraightPoolController> projectilePool;  // found at start
  eng::ObjectRef rewardsScript;  // the object with the reward dropper; none: this object

  void DoAttack();
  void FireNow();
  void GoIdleNow();
  void Squished(int side);

  void OnStart() override;
};

}  // namespace fk
