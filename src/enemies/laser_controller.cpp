/*
 * Drives a laser shot with two tweens and, separately, a cat that paces a bonus room. Enabling the
 * laser object resets its parts and starts the tweens, so the same object can be fired again by
 * switching it off and on. A shot ends when the tip's tween completes or when LaserShot touches
 * something that stops it.
 */
#include "enemies/laser_controller.h"

#include "common/tags.h"
#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kBeamLength = 18, kGrowTime = 0.8f, kTipDelay = 0.6f, kTipTime = 0.8f;
const eng::Name kHitByLaser("HitByLaser");
const eng::Name kFlipSwitch("FlipSwitch");
}  // namespace

void LaserController::Describe(eng::ClassBuilder<LaserController>& c) {
  c.Field("laser", &LaserController::laser)
      .Field("laserBase", &LaserController::laserBase)
      .Field("laserTip", &LaserController::laserTip)
      .Method("TurnOff", &LaserController::TurnOff);
}

void LaserController::OnEnable() {
  if (eng::SceneObject* beam = laser.Get()) beam->SetActive(true);
  eng::SceneObject* tip = laserTip.Get();
  eng::SceneObject* base = laserBase.Get();
  if (tip != nullptr) tip->GetTransform().SetLocalScale({1, 1, 1});
  if (base != nullptr) {
    // Starts from zero length each time, since the last shot may have left the base at any length.
    base->GetTransform().SetLocalScale({0, 1, 1});
    eng::Tween::ScaleX(base, kBeamLength, kGrowTime);
  }
  if (tip != nullptr) {
    // The beam is full at 0.8 s and the tip is gone at 0.6 + 0.8 = 1.4 s, so the full beam stands
    // for 0.6 s. This tween is the shot's only timer: without a tip nothing here calls TurnOff.
    eng::Tween::ScaleX(tip, 0, kTipTime).SetDelay(kTipDelay).OnComplete(this, &LaserController::TurnOff);
  }
}

void LaserController::TurnOff() { Object().SetActive(false); }

void LaserShot::Describe(eng::ClassBuilder<LaserShot>& c) { c.Field("myController", &LaserShot::myController); }

// Enter and stay are treated alike, so an object already inside the trigger also counts.
void LaserShot::OnTriggerEnter(eng::Collider& other) { OnTriggerStay(other); }

void LaserShot::OnTriggerStay(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlayer)) {
    o.SendMessage(kHitByLaser, {}, eng::SendOptions::RequireReceiver);
  } else if (!o.CompareTag(tags::kLavaFlow) && !o.CompareTag(tags::kPlatforms)) {
    return;
  }
  // Reached for the player, lava and platforms; other objects have returned above. Hiding the
  // controller ends the shot and keeps later stay contacts from repeating the hit.
  if (eng::SceneObject* controller = myController.Get()) controller->SetActive(false);
}

void SpaceCatBonusRoom::Describe(eng::ClassBuilder<SpaceCatBonusRoom>& c) {
  c.Field("myController", &SpaceCatBonusRoom::myController)
      .Field("runSpeed", &SpaceCatBonusRoom::runSpeed)
      .Field("animSpeed", &SpaceCatBonusRoom::animSpeed)
      .Field("direction", &SpaceCatBonusRoom::direction)
      .Field("myAnim", &SpaceCatBonusRoom::myAnim)
      .Method("DonePressingButton", &SpaceCatBonusRoom::DonePressingButton);
}

void SpaceCatBonusRoom::OnStart() {
  if (eng::Animator* anim = myAnim.Get()) anim->Play("walking");
}

void SpaceCatBonusRoom::OnPhysicsStep() {
  if (eng::SceneObject* controller = myController.Get()) {
    eng::Transform& t = controller->GetTransform();
    // The step is per physics step: runSpeed 0.05, animSpeed 2 and direction -1 move it by -0.1.
    t.SetPosition(t.Position() + eng::Vector3(runSpeed * animSpeed * static_cast<float>(direction), 0, 0));
  }
}

void SpaceCatBonusRoom::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kPlatformEdge)) {
    direction = -direction;
    if (eng::SceneObject* controller = myController.Get()) {
      // The scale takes the sign of the new direction, so the cat is mirrored whenever it turns.
      controller->GetTransform().SetLocalScale({static_cast<float>(direction), 1, 1});
    }
  } else if (o.CompareTag(tags::kSwitches)) {
    o.BroadcastMessage(kFlipSwitch, false);
  }
}

}  // namespace fk
