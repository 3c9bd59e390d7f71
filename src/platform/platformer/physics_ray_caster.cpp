#include "platform/platformer/physics_ray_caster.h"

namespace eng {

const PhysicsRayCaster& PhysicsRayCaster::Shared() {
  static const PhysicsRayCaster caster;
  return caster;
}

// Until the physics world is linked in, the level has no colliders: bodies move freely.
BodyRayHit PhysicsRayCaster::Cast(Vector2, Vector2, float, uint32_t, const void*) const { return {}; }

}  // namespace eng
