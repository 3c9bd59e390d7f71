/*
 * Names the scene-data fields that derived renderers take over through Inherit<Renderer>().
 */
#include "platform/render/renderer.h"

namespace eng {

void Renderer::Describe(ClassBuilder<Renderer>& c) {
  c.Field("sortingLayerName", &Renderer::sortingLayerName)
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("material", &Renderer::material_);
}

}  // namespace eng
