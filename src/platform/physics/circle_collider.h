#pragma once
// A circle: radius and offset. Under a non-uniform scale it takes the larger axis scale.

#include "platform/physics/collider.h"

namespace eng {

class CircleCollider : public Collider {
  FK_COMPONENT(CircleCollider)
 public:
  float radius = 0.5f;  // world units before the object's scale, > 0

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override { h.Add(radius); }
};

}  // namespace eng
