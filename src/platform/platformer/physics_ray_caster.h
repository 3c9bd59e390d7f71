#pragma once
// The body controller's rays against the engine's physics world.

#include "platform/platformer/body_ray_caster.h"

namespace eng {

class PhysicsRayCaster final : public BodyRayCaster {
 public:
  static const PhysicsRayCaster& Shared();
  BodyRayHit Cast(Vector2 origin, Vector2 direction, float length, uint32_t layerMask,
                  const void* ignore) const override;
};

}  // namespace eng
