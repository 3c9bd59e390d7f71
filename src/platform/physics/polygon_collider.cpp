/*
 * Turns the outline points, moved by the collider's offset, into one local polygon; a returned
 * text is the reason for refusal.
 */
#include "platform/physics/polygon_collider.h"

#include <cmath>

namespace eng {

void PolygonCollider::Describe(ClassBuilder<PolygonCollider>& c) {
  DescribeCollider(c);
  c.Field("points", &PolygonCollider::points);
}

std::string PolygonCollider::BuildShapes(LocalShapes& out) const {
  if (points.size() < 3) return "a polygon needs at least 3 points, has " + std::to_string(points.size());
  std::vector<Vector2> placed;
  placed.reserve(points.size());
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a number";
    placed.push_back(p + offset);
  }
  // Reached only once every point has passed, so a refusal leaves out untouched.
  out.polygons.push_back(std::move(placed));
  return {};
}

}  // namespace eng
