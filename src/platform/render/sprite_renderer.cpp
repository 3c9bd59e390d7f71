#include "platform/render/sprite_renderer.h"

namespace eng {

void SpriteRenderer::Describe(ClassBuilder<SpriteRenderer>& c) {
  c.Inherit<Renderer>()
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size);
}

// Scene data writes the field directly; the clamp rule holds from creation on.
void SpriteRenderer::OnCreate() { color_ = color_.Clamped(); }

}  // namespace eng
