#pragma once
// A simple polygon (convex or concave, either winding) given by its points around the outline.

#include <vector>

#include "platform/physics/collider.h"

namespace eng {

class PolygonCollider : public Collider {
  FK_COMPONENT(PolygonCollider)
 public:
  std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override { h.Add(points); }
};

}  // namespace eng
