#pragma once
// The portrait follow camera: as the landscape one, with a wide fixed band and the full rate
// sideways, and no zoom.

#include "platform/core/engine.h"

namespace fk {

class Camera_Controller_Vertical : public eng::Component {
 public:
  eng::ObjectRef objectToFollow;
  float targetOffset = 0;  // units the camera sits above the followed object
  float speed = 2;         // share of the gap closed per second, >= 0 (a frame closes at most all of it)
  eng::ObjectRef cameraParent;

  eng::Vector3 position;

  void ShakeCamera(eng::Vector2 theShake);

  void OnFrame() override;

  FK_COMPONENT(Camera_Controller_Vertical)
};

}  // namespace fk
