#pragma once
// A straight projectile: once initialised it flies along world x every physics step, until a
// sensor switches it off or its pool reuses it.

#include "platform/core/component.h"

namespace fk {

class ProjectileStraight : public eng::Component {
  FK_COMPONENT(ProjectileStraight)
 public:
  float projectileSpeed = 0;  // units per physics step, signed
  bool active = false;

  void InitializeProjectile(float speed);

  void OnPhysicsStep() override;
};

}  // namespace fk
