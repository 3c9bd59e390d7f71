/*
 * Turns a physics-step poll of the blocker into a timed fall, with status choosing what a step
 * does. OnPhysicsStep books StartFalling through Invoke, so status stays Loaded during the delay;
 * the fall ends in Land, reached from the height test or from a platform collision. The trigger
 * handler does harm only while falling is set, and Land clears it.
 */
#include "level_objects/falling_object.h"

#include "common/message_names.h"
#include "common/tags.h"
#include "level_objects/falling_contact.h"

namespace fk {

namespace {
const eng::Name kStartFalling("StartFalling");
}  // namespace

void FallingObject::Describe(eng::ClassBuilder<FallingObject>& c) {
  c.Field("blockerObject", &FallingObject::blockerObject)
      .Field("fallingDelay", &FallingObject::fallingDelay)
      .Field("fallingSpeed", &FallingObject::fallingSpeed)
      .Field("landingPoint", &FallingObject::landingPoint)
      .Field("overridePosition", &FallingObject::overridePosition)
      .Method("StartFalling", &FallingObject::StartFalling);
}

void FallingObject::OnCreate() {
  status = ObjectStatus::Loaded;
  // Turns the drop distance into a world height, so it may run just once per object: y 10 with
  // distance 4 gives 6.
  landingPoint = GetTransform().Position().y - landingPoint;
}

void FallingObject::StartFalling() {
  status = ObjectStatus::Falling;
  falling = true;
}

void FallingObject::OnPhysicsStep() {
  if (status == ObjectStatus::Loaded) {
    const eng::Collider* blocker = blockerObject.Get();
    // Without released_, each step of the delay would book another StartFalling.
    if (!released_ && blocker && falling::BlockerGone(*blocker)) {
      released_ = true;
      Invoke(kStartFalling, fallingDelay);
    }
  } else if (status == ObjectStatus::Falling) {
    eng::Vector3 p = GetTransform().Position();
    p.y -= fallingSpeed;
    GetTransform().SetPosition(p);
    // Tested after the move, so a step can overshoot: 6.1 less 0.2 is 5.9, and Land puts the block
    // back at 6.
    if (landingPoint >= p.y) Land();
  }
}

void FallingObject::Land() {
  falling = false;
  const eng::Vector3 p = GetTransform().Position();
  GetTransform().SetPosition({p.x, landingPoint, p.z});
  status = ObjectStatus::Idle;
  Object().SetTag(std::string(tags::kPlatforms));
}

void FallingObject::OnCollisionEnter(const eng::Collision& collision) {
  eng::SceneObject& other = collision.Object();
  if (other.CompareTag(tags::kEnemy)) {
    other.SendMessageUpwards(msg::kSquished, falling::SquishDirection(GetTransform().Position().x, other.GetTransform().Position().x));
  }
  // Only a falling block lands on a platform: a hanging one may rest against its blocker.
  if (other.CompareTag(tags::kPlatforms) && status == ObjectStatus::Falling) Land();
}

void FallingObject::OnTriggerEnter(eng::Collider& other) {
  // Enter runs before falling is tested, so touches_ also hears of contacts made while the block
  // hangs or rests, matching the unconditional Exit.
  if (!touches_.Enter(other) || !falling) return;
  if (other.CompareTag(tags::kPlayer)) {
    falling::HurtPlayer(other.Object(), overridePosition, GetTransform().Position().x);
  } else if (other.CompareTag(tags::kEnemy)) {
    other.Object().SendMessageUpwards(msg::kSquished, 1);
  }
}

void FallingObject::OnTriggerExit(eng::Collider& other) { touches_.Exit(other); }

}  // namespace fk
