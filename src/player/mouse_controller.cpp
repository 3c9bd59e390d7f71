/*
 * Moves a figure by mouse. A left click stores a target point; every frame the figure steps
 * towards it, is mirrored to face it and reports the speed it really made to its animator. A right
 * click starts ThrowArrow, a routine that waits beside the walking, so the figure may move or turn
 * before the arrow leaves. OnStart makes the figure's own place the target, without which it would
 * set off at once for the field's value.
 */
#include "player/mouse_controller.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "player/prototype_objects.h"

namespace fk {

namespace {
constexpr int kLeftButton = 0, kRightButton = 1;
constexpr float kTargetInFront = -2;  // the target stands this far toward the camera from the ground hit
constexpr float kAttackChance = 0.5f;

// Goes at most maxStep along the line and lands exactly on `to` once it is within reach, so the
// figure cannot overshoot. From (0, 0, 0) to (3, 4, 0) with a step of 1 the length is 5 and the
// result (0.6, 0.8, 0).
eng::Vector3 MoveTowards(eng::Vector3 from, eng::Vector3 to, float maxStep) {
  const eng::Vector3 d = to - from;
  const float length = d.Length();
  if (length <= maxStep || length == 0) return to;
  return from + d * (maxStep / length);
}
}  // namespace

void MouseController::Describe(eng::ClassBuilder<MouseController>& c) {
  c.Field("arrow", &MouseController::arrow)
      .Field("hand", &MouseController::hand)
      .Field("arrowDelay", &MouseController::arrowDelay)
      .Field("ground", &MouseController::ground)
      .Field("targetPosition", &MouseController::targetPosition)
      .Field("speed", &MouseController::speed)
      .Field("lookRight", &MouseController::lookRight)
      .Field("animator", &MouseController::animator);
}

void MouseController::OnStart() { targetPosition = GetTransform().Position(); }

void MouseController::OnFrame() {
  if (eng::Input::GetMouseButtonDown(kLeftButton)) {
    if (const eng::Camera* camera = eng::Camera::Main()) {
      // The ground is flat colliders seen head on: the ray through the mouse meets the one
      // under the pointer, at that collider's depth.
      const eng::Ray ray = camera->ScreenPointToRay(eng::Input::MousePosition());
      // The cast keeps the bit pattern, so the default of -1 becomes a mask with every bit set. A
      // click that hits nothing leaves the old target in place.
      if (eng::Collider* hit = eng::Physics::OverlapPoint({ray.origin.x, ray.origin.y}, static_cast<uint32_t>(ground))) {
        const float z = hit->Object().GetTransform().Position().z;
        targetPosition = {ray.origin.x, ray.origin.y, z + kTargetInFront};
      }
    }
  }
  if (eng::Input::GetMouseButtonDown(kRightButton)) {
    if (eng::Animator* a = animator.Get()) a->SetTrigger(eng::Random::Value() > kAttackChance ? "attack" : "special");
    // The side is fixed at the click, so a turn during the delay does not change the arrow's
    // direction.
    StartRoutine(ThrowArrow(lookRight));
  }

  eng::Transform& t = GetTransform();
  const eng::Vector3 from = t.Position();
  // Turn to the target's side.
  if (targetPosition.x != from.x && (targetPosition.x > from.x) != lookRight) {
    // lookRight is flipped together with the scale, so the two must agree from the start. At equal
    // x neither changes, and the figure keeps its side on arrival.
    eng::Vector3 scale = t.LocalScale();
    scale.x = -scale.x;
    t.SetLocalScale(scale);
    lookRight = !lookRight;
  }
  const float dt = eng::Time::deltaTime();
  const eng::Vector3 to = MoveTowards(from, targetPosition, speed * dt);
  t.SetPosition(to);
  // Measured from the step really taken, so it falls to 0 at the target; a frame of zero length
  // would divide by zero.
  if (eng::Animator* a = animator.Get(); a && dt > 0) a->SetFloat("speed", eng::Vector3::Distance(from, to) / dt);
}

eng::Routine MouseController::ThrowArrow(bool right) {
  co_await eng::WaitSeconds{arrowDelay};
  const eng::SceneObject* source = arrow.Get();
  const eng::SceneObject* from = hand.Get();
  if (source == nullptr) co_return;
  const eng::Vector3 at = from ? from->GetTransform().Position() : GetTransform().Position();
  // Made under a switched-off holder, so that its direction is set before its creation step
  // reads it.
  eng::Engine& engine = eng::Engine::Current();
  eng::SceneObject* holder = engine.CreateObject("arrowHolder");
  holder->SetActive(false);
  eng::SceneObject* thrown = engine.Instantiate(source, at, holder);
  thrown->GetTransform().SetRotation({});
  if (Arrow* flight = thrown->GetComponent<Arrow>()) flight->right = right;
  // The arrow has to be out of the holder before the holder is destroyed.
  thrown->SetParent(nullptr, true);
  engine.Destroy(holder);
}

}  // namespace fk
