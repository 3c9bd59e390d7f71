/*
 * Turns the points, shifted by the collider's offset, into one polyline, or returns a text that
 * refuses them.
 */
#include "platform/physics/edge_collider.h"

#include <cmath>

namespace eng {

void EdgeCollider::Describe(ClassBuilder<EdgeCollider>& c) {
  DescribeCollider(c);
  c.Field("points", &EdgeCollider::points);
}

std::string EdgeCollider::BuildShapes(LocalShapes& out) const {
  if (points.size() < 2) return "an edge needs at least 2 points, has " + std::to_string(points.size());
  std::vector<Vector2> placed;
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a number";
    placed.push_back(p + offset);
  }
  // Reached only once every point has passed, so a refusal leaves the output without a partial
  // line.
  out.polylines.push_back(std::move(placed));
  return {};
}

}  // namespace eng
