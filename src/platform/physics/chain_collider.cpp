/*
 * Shifts the points by the offset and hands them on as an open polyline or a closed loop. Refused
 * input returns a reason and leaves the output untouched, since the points gather in a local list
 * first.
 */
#include "platform/physics/chain_collider.h"

#include <algorithm>
#include <cmath>

namespace eng {

void ChainCollider::Describe(ClassBuilder<ChainCollider>& c) {
  DescribeCollider(c);
  c.Field("points", &ChainCollider::points).Field("loop", &ChainCollider::loop);
}

std::string ChainCollider::BuildShapes(LocalShapes& out) const {
  const size_t needed = loop ? 3 : 2;
  if (points.size() < needed) {
    return std::string(loop ? "a closed" : "an open") + " chain needs at least " + std::to_string(needed) +
           " points, has " + std::to_string(points.size());
  }
  std::vector<Vector2> placed;
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a number";
    placed.push_back(p + offset);
  }
  if (!loop) {
    out.polylines.push_back(std::move(placed));
    return {};
  }
  // Either winding is accepted: the inside is what the points enclose.
  float area2 = 0;
  // Sums twice the signed area, negative when the points run clockwise: (0, 0), (0, 1), (1, 0)
  // gives -1 and is reversed.
  for (size_t i = 0; i < placed.size(); ++i) {
    const Vector2 a = placed[i], b = placed[(i + 1) % placed.size()];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (area2 < 0) std::reverse(placed.begin(), placed.end());
  out.loops.push_back(std::move(placed));
  return {};
}

}  // namespace eng
