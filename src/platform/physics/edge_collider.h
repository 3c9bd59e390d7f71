#pragma once
// An open line of two-sided segments through its points.

#include <vector>

#include "platform/physics/collider.h"

namespace eng {

class EdgeCollider : public Collider {
  FK_COMPONENT(EdgeCollider)
 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override { h.Add(points); }
};

}  // namespace eng
