#pragma once
// A camera: orthographic (the play scenes) or perspective (the story scenes), looking along
// its transform's +z, drawing into a rectangle of the screen. World-to-screen goes through
// the camera's position and rotation; its scale is ignored.

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  FK_COMPONENT(Camera)

 public:
  static constexpr const char* kMainCameraName = "Main Camera";
  static constexpr const char* kMainCameraTag = "MainCamera";

  bool orthographic = true;
  float orthographicSize = 5.0f;  // half the view's height in world units
  float fieldOfView = 60.0f;      // vertical, in degrees, for perspective
  float nearClipPlane = 0.3f;     // world units in front of the camera: nearer is not drawn, > 0
  float farClipPlane = 1000.0f;   // world units; farther is not drawn, > nearClipPlane
  float depth = 0;                // cameras draw in ascending depth
  Color backgroundColor = Color::Black();
  // The part of the screen drawn into, in fractions of the screen (viewport rectangle).
  Vector2 rectPosition{0, 0};
  Vector2 rectSize{1, 1};

  // The enabled camera on an active object tagged "MainCamera", else on the active object
  // named "Main Camera"; null when there is none.
  static Camera* Main();

  float PixelWidth() const;
  float PixelHeight() const;
  float Aspect() const { return PixelWidth() / PixelHeight(); }

  // x and y in [0, 1] across the camera's rectangle, z the distance in front of the camera.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // Pixels from the screen's bottom-left corner; z as for the viewport.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // The inverse: z is the distance in front of the camera (ignored when orthographic, where
  // the point lands on the camera's plane plus z).
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector2 screen) const;

  // Half-extents of the view in world units at distance `distance` (any distance when
  // orthographic).
  Vector2 HalfExtents(float distance = 1.0f) const;
};

}  // namespace eng
