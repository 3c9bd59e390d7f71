/*
 * Emits one circle centred on the offset, or returns why the values cannot make one.
 */
#include "platform/physics/circle_collider.h"

#include <cmath>

namespace eng {

void CircleCollider::Describe(ClassBuilder<CircleCollider>& c) {
  DescribeCollider(c);
  c.Field("radius", &CircleCollider::radius);
}

std::string CircleCollider::BuildShapes(LocalShapes& out) const {
  // Checked first because a NaN radius would slip past the `<= 0` test below.
  if (!std::isfinite(radius) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    return "radius or offset is not a number";
  }
  if (radius <= 0) return "radius " + std::to_string(radius) + " is not positive";
  out.circles.push_back({offset, radius});
  return {};
}

}  // namespace eng
