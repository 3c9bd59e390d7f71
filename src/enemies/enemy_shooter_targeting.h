#pragma once
// The shooter's targeting trigger: a player inside starts the shooter's attack; the wind-up's
// fire event may also land here and is passed on.

#include "platform/core/component.h"

namespace fk {

class EnemyShooter;

class EnemyShooterTargeting : public eng::Component {
  FK_COMPONENT(EnemyShooterTargeting)
 public:
  eng::Ref<EnemyShooter> shooterScript;

  void FireNow();

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
};

}  // namespace fk
