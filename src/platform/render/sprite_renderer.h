#pragma once
// A sprite by name with a tint. Missing art draws as a plain shape (see ColorForName).

#include <string>

#include "platform/render/renderer.h"

namespace eng {

class SpriteRenderer : public Renderer {
  FK_COMPONENT(SpriteRenderer)

 public:
  std::string sprite;
  bool flipX = false;
  bool flipY = false;
  // Size in world units of the drawn quad before the transform's scale; art that exists
  // brings its own size, missing art is drawn at this size.
  Vector2 size{1, 1};

  // Channels are clamped to [0, 1] when stored.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c.Clamped(); }
  void SetAlpha(float alpha) { SetColor({color_.r, color_.g, color_.b, alpha}); }

  void OnCreate() override;

 private:
  Color color_ = Color::White();
};

}  // namespace eng
