#pragma once
// A chain of segments through its points. Open, its segments are two-sided; closed
// (`loop`), it is an outline whose inside is solid: bodies are pushed out of it and
// contacts with it are smooth across its vertices.

#include <vector>

#include "platform/physics/collider.h"

namespace eng {

class ChainCollider : public Collider {
  FK_COMPONENT(ChainCollider)
 public:
  std::vector<Vector2> points{{-0.5f, 0}, {0.5f, 0}};
  bool loop = false;

  std::string BuildShapes(LocalShapes& out) const override;
  void HashShape(ShapeHasher& h) const override {
    h.Add(points);
    h.Add(loop);
  }
};

}  // namespace eng
