/*
 * Follows an object with one easing factor for both axes and hands shakes to the helper shared
 * with the landscape camera. The position is read from the transform afresh each frame, so a move
 * made elsewhere is eased from rather than overwritten.
 */
#include "play/camera_controller_vertical.h"

#include <algorithm>

#include "play/camera_controller.h"

namespace fk {

namespace {
constexpr float kBand = 11;
}  // namespace

void Camera_Controller_Vertical::Describe(eng::ClassBuilder<Camera_Controller_Vertical>& c) {
  c.Field("objectToFollow", &Camera_Controller_Vertical::objectToFollow)
      .Field("targetOffset", &Camera_Controller_Vertical::targetOffset)
      .Field("speed", &Camera_Controller_Vertical::speed)
      .Field("cameraParent", &Camera_Controller_Vertical::cameraParent)
      .Method("ShakeCamera", &Camera_Controller_Vertical::ShakeCamera);
}

void Camera_Controller_Vertical::OnFrame() {
  eng::SceneObject* followed = objectToFollow.Get();
  if (followed == nullptr) return;
  const eng::Vector3 f = followed->GetTransform().Position();
  position = GetTransform().Position();
  const float t = std::clamp(speed * eng::Time::deltaTime(), 0.0f, 1.0f);
  position.y += (f.y + targetOffset - position.y) * t;
  // The band limits the target: a player at x 14 draws the camera to 11. As t is at most 1, a long
  // frame cannot overshoot.
  position.x += (std::clamp(f.x, -kBand, kBand) - position.x) * t;
  GetTransform().SetPosition(position);
}

void Camera_Controller_Vertical::ShakeCamera(eng::Vector2 theShake) { ShakeFollowCamera(cameraParent.Get(), theShake); }

}  // namespace fk
