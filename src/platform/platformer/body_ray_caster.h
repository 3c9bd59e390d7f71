#pragma once
// What the body controller asks of the level: straight rays against solid colliders. The
// physics world answers them in play (PhysicsRayCaster); tests may hand in their own.

#include <cstdint>

#include "platform/core/math.h"

namespace eng {

struct BodyRayHit {
  const void* collider = nullptr;  // identity of the collider hit; null when nothing was hit
  float distance = 0;              // 0 when the ray starts inside the collider
  int layer = 0;                   // the collider's layer (one-way platforms are found by it)
  explicit operator bool() const { return collider != nullptr; }
};

class BodyRayCaster {
 public:
  virtual ~BodyRayCaster() = default;
  // The nearest solid collider on the layers of `layerMask` along the ray, other than `ignore`.
  virtual BodyRayHit Cast(Vector2 origin, Vector2 direction, float length, uint32_t layerMask,
                          const void* ignore) const = 0;
};

}  // namespace eng
