#pragma once
// A projectile's extra sensor: platforms end a projectile, the player ends a bouncing one (the
// player's own contact handling switches off a straight one).

#include "enemies/projectile_bouncing.h"
#include "platform/core/component.h"

namespace fk {

class ProjectileContacts : public eng::Component {
  FK_COMPONENT(ProjectileContacts)
 public:
  bool bouncingProjectile = false;
  eng::Ref<ProjectileBouncing> projectileScript;  // empty on straight projectiles

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
