#pragma once
// The root of a bouncing projectile: answers the pool's "InitializeProjectile".

#include "enemies/projectile_bouncing.h"
#include "platform/core/component.h"

namespace fk {

class ProjectileBouncingPositioner : public eng::Component {
  FK_COMPONENT(ProjectileBouncingPositioner)
 public:
  eng::Ref<ProjectileBouncing> projectileScript;
  bool active = false;

  void InitializeProjectile(float speed);
};

}  // namespace fk
