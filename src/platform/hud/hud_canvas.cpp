/*
 * Converts between screen pixels, the canvas's virtual units and world positions. The screen pair
 * shares one scale factor and the screen centre as origin, while the world pair uses the canvas's
 * own transform.
 */
#include "platform/hud/hud_canvas.h"

#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace eng {

void HudCanvas::Describe(ClassBuilder<HudCanvas>& c) {
  c.Field("manualHeight", &HudCanvas::manualHeight).Field("hudCamera", &HudCanvas::hudCamera);
}

HudCanvas* HudCanvas::For(const SceneObject& object) { return object.GetComponentInParent<HudCanvas>(); }

float HudCanvas::PixelsPerUnit() const {
  float zoom = 1;
  // With a 1080 pixel screen and manualHeight 720, a unit is 1.5 pixels; a camera size of 0.75
  // makes it 2. A near-zero size is ignored, and the height has a floor, so neither division meets
  // a zero.
  if (const Camera* cam = hudCamera.Get(); cam && cam->orthographicSize > 1e-4f) zoom = 1.0f / cam->orthographicSize;
  const float height = manualHeight > 1e-3f ? manualHeight : 1e-3f;
  return static_cast<float>(Screen::height()) / height * zoom;
}

Vector2 HudCanvas::ScreenToHud(Vector2 screen) const {
  const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  return (screen - centre) / PixelsPerUnit();
}

Vector2 HudCanvas::HudToScreen(Vector2 hud) const {
  const Vector2 centre{Screen::width() * 0.5f, Screen::height() * 0.5f};
  return centre + hud * PixelsPerUnit();
}

// Depth is dropped here, and HudToWorld puts the point at canvas depth 0.
Vector2 HudCanvas::WorldToHud(Vector3 world) const { return GetTransform().InverseTransformPoint(world).XY(); }

Vector3 HudCanvas::HudToWorld(Vector2 hud) const { return GetTransform().TransformPoint({hud.x, hud.y, 0}); }

}  // namespace eng
