#pragma once
// A 2D point light: colour, intensity and outer radius in world units.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Light2D : public Component {
  FK_COMPONENT(Light2D)

 public:
  Color color = Color::White();
  float intensity = 1.0f;              // factor of the colour, >= 0
  float pointLightOuterRadius = 1.0f;  // world units to where the light ends, > 0
  float pointLightInnerRadius = 0.0f;  // world units, [0, outer]; the drawn glow uses the outer radius only

  float Radius() const { return pointLightOuterRadius; }
  void SetRadius(float r) { pointLightOuterRadius = r < 0 ? 0 : r; }
  bool IsLit() const { return IsActiveAndEnabled() && intensity > 0; }
};

}  // namespace eng
