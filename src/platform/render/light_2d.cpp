/*
 * Binds the light's colour, intensity and two radii to the names by which its fields are known.
 */
#include "platform/render/light_2d.h"

namespace eng {

void Light2D::Describe(ClassBuilder<Light2D>& c) {
  c.Field("color", &Light2D::color)
      .Field("intensity", &Light2D::intensity)
      .Field("pointLightOuterRadius", &Light2D::pointLightOuterRadius)
      .Field("pointLightInnerRadius", &Light2D::pointLightInnerRadius);
}

}  // namespace eng
