/*
 * Stores the speed that a launch brings and adds it to the object's world x on each physics step
 * once it is active.
 */
#include "enemies/projectile_straight.h"

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

void ProjectileStraight::Describe(eng::ClassBuilder<ProjectileStraight>& c) {
  c.Field("projectileSpeed", &ProjectileStraight::projectileSpeed)
      .Method("InitializeProjectile", &ProjectileStraight::InitializeProjectile);
}

void ProjectileStraight::InitializeProjectile(float speed) {
  projectileSpeed = speed;
  // Stays set after the first launch, so a reused copy only gets a new speed.
  active = true;
}

void ProjectileStraight::OnPhysicsStep() {
  if (!active) return;
  eng::Transform& t = GetTransform();
  t.SetPosition(t.Position() + eng::Vector3(projectileSpeed, 0, 0));
}

}  // namespace fk
