/*
 * Works out where a widget lies on the screen and how opaque it is, from its own fields, its
 * parent objects and its canvas. Results are computed on request, so moving or fading a parent
 * needs no notification to its children. Without a canvas the position and rectangle are default
 * values and the widget does not count as shown.
 */
#include "platform/hud/hud_widget.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/hud/hud_canvas.h"

namespace eng {

void HudWidget::Describe(ClassBuilder<HudWidget>& c) {
  c.Field("alpha", &HudWidget::alpha_)
      .Field("color", &HudWidget::color_)
      .Field("depth", &HudWidget::depth)
      .Field("width", &HudWidget::width)
      .Field("height", &HudWidget::height)
      .Field("interactive", &HudWidget::interactive);
}

// The "alpha" field is bound to `alpha_` directly, so pass the value through the setter once to
// clamp it and turn NaN into 0.
void HudWidget::OnCreate() { SetAlpha(alpha_); }

float HudWidget::FinalAlpha() const {
  float a = alpha_;
  // Parents without a widget are skipped, not treated as a break: 0.5 under a plain object under
  // 0.5 gives 0.25.
  for (const SceneObject* o = Object().Parent(); o != nullptr; o = o->Parent()) {
    if (const HudWidget* w = o->GetComponent<HudWidget>()) a *= w->alpha_;
  }
  return a;
}

Color HudWidget::FinalColor() const { return {color_.r, color_.g, color_.b, color_.a * FinalAlpha()}; }

HudCanvas* HudWidget::Canvas() const { return HudCanvas::For(Object()); }

Vector2 HudWidget::HudPosition() const {
  const HudCanvas* canvas = Canvas();
  return canvas ? canvas->WorldToHud(GetTransform().Position()) : Vector2{};
}

ScreenRect HudWidget::GetScreenRect() const {
  const HudCanvas* canvas = Canvas();
  if (canvas == nullptr) return {};
  const Vector3 s = GetTransform().LossyScale();
  const Vector3 cs = canvas->GetTransform().LossyScale();
  // World scale over canvas scale gives virtual units: 0.02 under a canvas at 0.01 doubles the
  // width. The absolute value keeps min below max for a mirrored widget, and a zero canvas scale
  // gives size 0 instead of a division by zero.
  const float sx = cs.x != 0 ? std::fabs(s.x / cs.x) : 0;
  const float sy = cs.y != 0 ? std::fabs(s.y / cs.y) : 0;
  const Vector2 half{width * sx * 0.5f, height * sy * 0.5f};
  const Vector2 centre = HudPosition();
  return {canvas->HudToScreen(centre - half), canvas->HudToScreen(centre + half)};
}

// The alpha tested is the widget alpha with its parents'; a colour with alpha 0 still counts as
// shown.
bool HudWidget::IsShown() const { return IsActiveAndEnabled() && Canvas() != nullptr && FinalAlpha() > 0; }

void HudLabel::Describe(ClassBuilder<HudLabel>& c) {
  c.Inherit<HudWidget>()
      .Field("text", &HudLabel::text)
      .Field("fontSize", &HudLabel::fontSize)
      .Field("alignment", &HudLabel::alignment);
}

void HudSprite::Describe(ClassBuilder<HudSprite>& c) {
  c.Inherit<HudWidget>().Field("spriteName", &HudSprite::spriteName);
}

}  // namespace eng
