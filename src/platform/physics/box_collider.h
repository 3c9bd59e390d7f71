#pragma once
// An axis-aligned box in its object's space: size and offset (then rotated, scaled and
// mirrored with the object).

#include "platform/physics/collider.h"

namespace eng {

class BoxCollider : public Collider {
  FK_COMPONENT(BoxCollider)
 public:
  Vector2 size{1, 1};

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override { h.Add(size); }
};

}  // namespace eng
