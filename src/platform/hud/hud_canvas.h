#pragma once
// The HUD's coordinate space: virtual units centred on the screen, y up, `manualHeight` units
// from the bottom of the screen to the top whatever the screen's size. Widgets are objects
// under the canvas; their canvas-local positions are in virtual units. A HUD camera, when set,
// zooms the canvas: an orthographic size of 1 shows the virtual height, 0.75 shows three
// quarters of it (larger widgets on narrow screens).

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

class Camera;

class HudCanvas : public Component {
  FK_COMPONENT(HudCanvas)

 public:
  float manualHeight = 720;  // virtual units from the screen's bottom to its top, > 0
  Ref<Camera> hudCamera;

  // The canvas an object's widget belongs to: the nearest on it or its parents.
  static HudCanvas* For(const SceneObject& object);

  float PixelsPerUnit() const;
  Vector2 ScreenToHud(Vector2 screen) const;  // canvas-local virtual units
  Vector2 HudToScreen(Vector2 hud) const;
  // A world position of an object under the canvas, in virtual units, and back.
  Vector2 WorldToHud(Vector3 world) const;
  Vector3 HudToWorld(Vector2 hud) const;
};

}  // namespace eng
