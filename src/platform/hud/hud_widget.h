#pragma once
// A HUD widget: a rectangle of `width` x `height` virtual units centred on its object, with a
// colour, an alpha that multiplies down through parent widgets, and a depth (higher draws on
// top and takes the pointer first). Labels and sprites are widgets.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class HudCanvas;

struct ScreenRect {
  Vector2 min, max;  // screen pixels
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class HudWidget : public Component {
  FK_COMPONENT(HudWidget)

 public:
  int depth = 0;        // draw order on its canvas: higher on top
  float width = 100;    // virtual units, >= 0
  float height = 100;   // virtual units, >= 0
  // Takes presses and drags. Buttons and text inputs take them whatever this says.
  bool interactive = false;

  float GetAlpha() const { return alpha_; }
  void SetAlpha(float alpha) { alpha_ = math::Clamp01(std::isnan(alpha) ? 0.0f : alpha); }
  // Colour channels are clamped; the colour's alpha is separate from the widget alpha.
  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c.Clamped(); }
  // Alpha times the alpha of every widget above it.
  float FinalAlpha() const;
  // Colour as drawn: the colour with its alpha times the final alpha.
  Color FinalColor() const;

  HudCanvas* Canvas() const;
  // Centre in the canvas's virtual units, and the rectangle on the screen.
  Vector2 HudPosition() const;
  ScreenRect GetScreenRect() const;
  // Shown: enabled, active, under a canvas, not fully transparent.
  bool IsShown() const;

  void OnCreate() override;

 protected:
  float alpha_ = 1;  // [0, 1]
  Color color_ = Color::White();
};

class HudLabel : public HudWidget {
  FK_COMPONENT(HudLabel)

 public:
  // Shown as given; "\n" in the text is a line break.
  std::string text;
  int fontSize = 24;  // text height in virtual units, > 0
  int alignment = 514;  // the alignment codes of TextMesh; middle-centre
};

class HudSprite : public HudWidget {
  FK_COMPONENT(HudSprite)

 public:
  std::string spriteName;
};

}  // namespace eng
