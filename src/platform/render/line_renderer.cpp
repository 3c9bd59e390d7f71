/*
 * Stores a line's points and hands them out in world space. Points are kept as given, and
 * useWorldSpace decides only at reading time whether the object's transform applies, so flipping
 * it reinterprets the stored points.
 */
#include "platform/render/line_renderer.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace eng {

void LineRenderer::Describe(ClassBuilder<LineRenderer>& c) {
  c.Inherit<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

// A negative count is treated as zero, since casting it to size_t would ask for a huge array.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= PositionCount()) {
    // The flag is never reset here, so a script writing a bad index every frame logs one error.
    if (!warned_) {
      warned_ = true;
      Log::Error("LineRenderer on '" + Object().GetName() + "': position index " + std::to_string(index) +
                 " outside 0.." + std::to_string(PositionCount() - 1));
    }
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is silent and yields a default vector.
  if (index < 0 || index >= PositionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vector3> out;
  out.reserve(positions.size());
  // The matrix is fetched once and used for all the points.
  const Matrix4x4 m = GetTransform().LocalToWorld();
  for (const Vector3& p : positions) out.push_back(m.MultiplyPoint(p));
  return out;
}

}  // namespace eng
