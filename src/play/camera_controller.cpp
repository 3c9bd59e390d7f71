/*
 * Eases this object toward a followed object each frame, and runs zoom and shake through tweens.
 * The follow step reads cameraRange while the zoom tweens write it through UpdateCameraRange, so
 * the sideways band widens or narrows smoothly during a zoom. OnStart settles the base band before
 * play, because zooming out returns to it. The shake is aimed at cameraParent, a separate
 * reference from the transform that the follow step writes.
 */
#include "play/camera_controller.h"

#include <algorithm>

#include "common/screen_shape.h"
#include "common/tween_ids.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr float kSidewaysRate = 0.5f;  // of the vertical rate
constexpr float kNarrowScreenRange = 5;

// Zoom: in to size 11 with a wide band, out to size 17 with the base band.
constexpr float kZoomSeconds = 0.5f;
constexpr float kZoomedInSize = 11, kZoomedOutSize = 17;
constexpr float kZoomedInRange = 8;

// Shake.
constexpr float kShakeSeconds = 2;
constexpr float kShakeRandomness = 90;

}  // namespace

void Camera_Controller::Describe(eng::ClassBuilder<Camera_Controller>& c) {
  c.Field("objectToFollow", &Camera_Controller::objectToFollow)
      .Field("targetOffset", &Camera_Controller::targetOffset)
      .Field("speed", &Camera_Controller::speed)
      .Field("cameraParent", &Camera_Controller::cameraParent)
      .Field("cameraRange", &Camera_Controller::cameraRange)
      .Field("myCamera", &Camera_Controller::myCamera)
      .Method("ToggleZoom", &Camera_Controller::ToggleZoom)
      .Method("ShakeCamera", &Camera_Controller::ShakeCamera)
      .Method("UpdateCameraSize", &Camera_Controller::UpdateCameraSize)
      .Method("UpdateCameraRange", &Camera_Controller::UpdateCameraRange);
}

void Camera_Controller::OnStart() {
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  // Both values change together: with only cameraRange set to 5, the first zoom out would bring
  // the band back to 3.
  if (IsNarrowScreen(screen.width, screen.height)) {
    cameraRange = kNarrowScreenRange;
    cameraRangeBaseValue = kNarrowScreenRange;
  }
}

void Camera_Controller::OnFrame() {
  eng::SceneObject* followed = objectToFollow.Get();
  if (followed == nullptr) return;
  const float dt = eng::Time::deltaTime();
  const eng::Vector3 f = followed->GetTransform().Position();
  position = GetTransform().Position();
  // The clamp makes a long frame land on the target instead of overshooting it. At speed 2, a
  // frame of 0.02 s covers 0.04 of the remaining distance, and one of 0.5 s or more covers all of
  // it.
  const float t = std::clamp(speed * dt, 0.0f, 1.0f);
  position.y += (f.y + targetOffset - position.y) * t;
  const float sideways = std::clamp(speed * dt * kSidewaysRate, 0.0f, 1.0f);
  // The target is clamped, not the camera: with a range of 3 and the player at x 9, the camera
  // eases toward 3.
  position.x += (std::clamp(f.x, -cameraRange, cameraRange) - position.x) * sideways;
  GetTransform().SetPosition(position);
}

void Camera_Controller::ToggleZoom() {
  // Size and range tweens share this id, so one call stops both halves of a zoom still in
  // progress. The new tweens then start from the values reached so far, without a jump.
  eng::Tween::Kill(std::string(tween_ids::kZooming));
  const eng::Camera* camera = myCamera.Get();
  const float size = camera != nullptr ? camera->orthographicSize : kZoomedOutSize;
  if (zoomedIn) {
    eng::Tween::Value(this, size, kZoomedOutSize, kZoomSeconds, &Camera_Controller::UpdateCameraSize)
        .SetEase(eng::Ease::InOutSine)
        .SetId(std::string(tween_ids::kZooming));
    eng::Tween::Value(this, cameraRange, cameraRangeBaseValue, kZoomSeconds, &Camera_Controller::UpdateCameraRange)
        .SetEase(eng::Ease::InOutSine)
        .SetId(std::string(tween_ids::kZooming));
    zoomedIn = false;
  } else {
    eng::Tween::Value(this, size, kZoomedInSize, kZoomSeconds, &Camera_Controller::UpdateCameraSize)
        .SetEase(eng::Ease::OutSine)
        .SetId(std::string(tween_ids::kZooming));
    eng::Tween::Value(this, cameraRange, kZoomedInRange, kZoomSeconds, &Camera_Controller::UpdateCameraRange)
        .SetEase(eng::Ease::OutSine)
        .SetId(std::string(tween_ids::kZooming));
    zoomedIn = true;
  }
}

void Camera_Controller::UpdateCameraSize(float newVal) {
  if (eng::Camera* camera = myCamera.Get()) camera->orthographicSize = newVal;
}

void Camera_Controller::UpdateCameraRange(float newVal) { cameraRange = newVal; }

void Camera_Controller::ShakeCamera(eng::Vector2 theShake) { ShakeFollowCamera(cameraParent.Get(), theShake); }

void ShakeFollowCamera(eng::SceneObject* cameraParent, eng::Vector2 theShake) {
  if (cameraParent == nullptr) return;
  // The cast drops the fraction, so a shake of (0.5, 10.9) has strength 0.5 and vibrato 10.
  eng::Tween::ShakePosition(cameraParent, kShakeSeconds, theShake.x, static_cast<int>(theShake.y), kShakeRandomness,
                            false, true);
}

}  // namespace fk
