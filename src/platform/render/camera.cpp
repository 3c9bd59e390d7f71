/*
 * Maps points between world space, the camera's viewport and screen pixels, and picks the main
 * camera. World to screen runs through the viewport step, and the way back undoes the same two
 * steps in reverse. HalfExtents is shared by both directions, so a change to it moves drawing and
 * picking together. Pixel sizes are read from Screen on each call, so results follow a resized
 * window.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/screen.h"

namespace eng {

void Camera::Describe(ClassBuilder<Camera>& c) {
  c.Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("rectPosition", &Camera::rectPosition)
      .Field("rectSize", &Camera::rectSize);
}

// Walks the active objects once. The first tagged camera ends the walk by returning false, while a
// name match is only remembered, since a tagged one may still come later.
Camera* Camera::Main() {
  Engine* engine = Engine::CurrentOrNull();
  if (engine == nullptr) return nullptr;
  Camera* tagged = nullptr;
  Camera* named = nullptr;
  engine->ForEachActive([&](SceneObject* o) {
    Camera* cam = o->GetComponent<Camera>();
    if (cam == nullptr || !cam->Enabled()) return true;
    if (o->CompareTag(kMainCameraTag)) {
      tagged = cam;
      return false;
    }
    if (named == nullptr && o->GetName() == kMainCameraName) named = cam;
    return true;
  });
  return tagged ? tagged : named;
}

float Camera::PixelWidth() const {
  const float w = rectSize.x * static_cast<float>(Screen::width());
  // The floor keeps Aspect() from dividing by zero when the screen or the rectangle has no size.
  return w > 1e-3f ? w : 1e-3f;
}

float Camera::PixelHeight() const {
  const float h = rectSize.y * static_cast<float>(Screen::height());
  return h > 1e-3f ? h : 1e-3f;
}

Vector2 Camera::HalfExtents(float distance) const {
  // In perspective the half height grows with distance: 60 degrees at distance 10 gives 10 *
  // tan(30°), about 5.77. With orthographicSize 5 it stays 5, and an aspect of 2 makes the half
  // width 10.
  const float halfHeight =
      orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * kDegToRad);
  return {halfHeight * Aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = GetTransform();
  // Undoes position first and rotation second, the reverse of ViewportToWorldPoint, leaving p.z as
  // the depth along the view direction.
  const Vector3 p = t.Rotation().Inverse().Rotate(world - t.Position());
  if (orthographic) {
    const Vector2 half = HalfExtents();
    // With half extents of 10 by 5, a point 5 units right of the axis lands at 0.5 + 5 / 20 =
    // 0.75.
    return {0.5f + p.x / (2 * half.x), 0.5f + p.y / (2 * half.y), p.z};
  }
  // Points at or behind the camera's plane have no image; keep them finite.
  const float z = std::fabs(p.z) > 1e-6f ? p.z : 1e-6f;
  const Vector2 half = HalfExtents(z);
  // Returns the real p.z, not the substituted one, so a caller can still tell from its sign that a
  // point lies behind the camera.
  return {0.5f + p.x / (2 * half.x), 0.5f + p.y / (2 * half.y), p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  // A camera on the right half of an 800 pixel screen (position 0.5, size 0.5) puts viewport x 0.5
  // at (0.5 + 0.25) * 800 = 600.
  return {(rectPosition.x + v.x * rectSize.x) * sw, (rectPosition.y + v.y * rectSize.y) * sh, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const float sw = static_cast<float>(Screen::width());
  const float sh = static_cast<float>(Screen::height());
  // A rectangle of zero size divides by 1 instead, which keeps the result finite.
  const float rw = rectSize.x != 0 ? rectSize.x : 1;
  const float rh = rectSize.y != 0 ? rectSize.y : 1;
  return {(s.x / sw - rectPosition.x) / rw, (s.y / sh - rectPosition.y) / rh, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  const Transform& t = GetTransform();
  // The orthographic view is equally wide at every depth, so v.z affects only the depth of the
  // point there, not its spread.
  const Vector2 half = HalfExtents(orthographic ? 1.0f : v.z);
  const Vector3 local{(v.x - 0.5f) * 2 * half.x, (v.y - 0.5f) * 2 * half.y, v.z};
  return t.Position() + t.Rotation().Rotate(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ScreenPointToRay(Vector2 screen) const {
  const Transform& t = GetTransform();
  const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
  if (orthographic) {
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    return {origin, t.Rotation().Rotate({0, 0, 1})};
  }
  const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  // Perspective rays fan out from the camera's position but start on the near plane. The direction
  // is taken from that offset, so nearClipPlane has to be above zero here.
  return {nearPoint, (nearPoint - t.Position()).Normalized()};
}

}  // namespace eng
