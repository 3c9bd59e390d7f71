/*
 * Tiles a beam's texture to suit its length once at creation, then slides it back and forth by a
 * small offset on each physics step.
 */
#include "enemies/transporter_line_beam.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

namespace {
constexpr float kTextureScalePerUnit = 0.1f;
constexpr float kSlidePerStep = 0.01f;
constexpr float kSlideLimit = 0.3f;
}  // namespace

void TransporterLineBeam::Describe(eng::ClassBuilder<TransporterLineBeam>& c) {
  c.Field("myRenderer", &TransporterLineBeam::myRenderer).Field("x", &TransporterLineBeam::x).Field("dir",
                                                                                                   &TransporterLineBeam::dir);
}

void TransporterLineBeam::OnCreate() {
  if (eng::Renderer* renderer = myRenderer.Get()) {
    // A local x scale of 20 gives a texture scale of 2, so the pattern is not stretched on longer
    // beams.
    const float scaleX = renderer->GetTransform().LocalScale().x;
    renderer->GetMaterial().SetTextureScale({kTextureScalePerUnit * scaleX, 1});
  }
}

void TransporterLineBeam::OnPhysicsStep() {
  x += static_cast<float>(dir) * kSlidePerStep;
  if (eng::Renderer* renderer = myRenderer.Get()) renderer->GetMaterial().SetTextureOffset({x, 0});
  // Tested after the move, so x can slightly overshoot the limit before turning back.
  if (std::fabs(x) > kSlideLimit) dir = -dir;
}

}  // namespace fk
