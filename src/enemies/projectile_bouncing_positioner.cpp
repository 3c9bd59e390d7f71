/*
 * Hands the speed of a launch to the hopping child and starts its first hop, or logs an error when
 * no child is set.
 */
#include "enemies/projectile_bouncing_positioner.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace fk {

void ProjectileBouncingPositioner::Describe(eng::ClassBuilder<ProjectileBouncingPositioner>& c) {
  c.Field("projectileScript", &ProjectileBouncingPositioner::projectileScript)
      .Method("InitializeProjectile", &ProjectileBouncingPositioner::InitializeProjectile);
}

void ProjectileBouncingPositioner::InitializeProjectile(float speed) {
  ProjectileBouncing* hop = projectileScript.Get();
  if (hop == nullptr) {
    eng::Log::Error(Object().GetName() + ": bouncing projectile without its hopping child (projectileScript)");
    return;
  }
  // Replaces the speed left from the copy's earlier flight; StartBouncing does not touch it.
  hop->speedValue = speed;
  hop->StartBouncing();
  active = true;
}

}  // namespace fk
