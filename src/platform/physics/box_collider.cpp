/*
 * Turns the size and offset into one four-corner polygon in local space; BuildShapes returns an
 * empty string on success, otherwise the reason no shape was added.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

namespace eng {

void BoxCollider::Describe(ClassBuilder<BoxCollider>& c) {
  DescribeCollider(c);
  c.Field("size", &BoxCollider::size);
}

std::string BoxCollider::BuildShapes(LocalShapes& out) const {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    return "size or offset is not a number";
  }
  if (size.x <= 0 || size.y <= 0) return "zero-size box (" + ToString(size) + ")";
  const Vector2 h = size * 0.5f;
  // Size (2, 1) with offset (1, 0) gives (0, -0.5), (2, -0.5), (2, 0.5), (0, 0.5).
  out.polygons.push_back({offset + Vector2{-h.x, -h.y}, offset + Vector2{h.x, -h.y}, offset + Vector2{h.x, h.y},
                          offset + Vector2{-h.x, h.y}});
  return {};
}

}  // namespace eng
