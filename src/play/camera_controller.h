#pragma once
// The landscape follow camera: the rig eases up to the player (plus an offset) and sideways
// within a narrow band, at half the vertical rate; a key zooms in and out, and hits and lava
// events shake it.

#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace fk {

class Camera_Controller : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::ObjectRef objectToFollow;
  float targetOffset = 0;  // followed point's height above the player
  float speed = 2;         // follow rate per second
  eng::ObjectRef cameraParent;  // what the shake moves
  float cameraRange = 3;        // half-width of the band the camera follows into
  eng::Ref<eng::Camera> myCamera;

  // ---- state ----
  eng::Vector3 position;
  float cameraRangeBaseValue = 3;  // the band when zoomed out: 3, or 5 on narrow screens
  bool zoomedIn = false;

  // ---- operations ----
  void ToggleZoom();
  // theShake: (strength in world units, number of movements; fraction dropped).
  void ShakeCamera(eng::Vector2 theShake);
  void UpdateCameraSize(float newVal);
  void UpdateCameraRange(float newVal);

  void OnStart() override;
  void OnFrame() override;

  FK_COMPONENT(Camera_Controller)
};

// Shared by both follow cameras.
void ShakeFollowCamera(eng::SceneObject* cameraParent, eng::Vector2 theShake);

}  // namespace fk
