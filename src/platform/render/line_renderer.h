#pragma once
// A polyline with widths and colours along it, in world or local space.

#include <vector>

#include "platform/render/renderer.h"

namespace eng {

class LineRenderer : public Renderer {
  FK_COMPONENT(LineRenderer)

 public:
  std::vector<Vector3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;  // world units at the first point, >= 0
  float endWidth = 0.1f;    // world units at the last point, >= 0
  Color startColor = Color::White();
  Color endColor = Color::White();

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // New points start at the origin; a shorter count drops the last points.
  void SetPositionCount(int count);
  // Out-of-range indices are ignored (logged once per renderer).
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  // The points in world space, as the backend draws them.
  std::vector<Vector3> WorldPositions() const;

 private:
  bool warned_ = false;
};

}  // namespace eng
