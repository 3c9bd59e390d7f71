/*
 * Drives a lava blob through three states: Loaded while it hangs, Falling after its release, and
 * Active once it has landed. OnPhysicsStep watches the blocker, moves the blob and scrolls its
 * texture; Land ends the fall, then flattens, sinks and switches off the object. Trigger contacts
 * act only during the fall, while collisions squish enemies in any state.
 */
#include "level_objects/falling_lava.h"

#include "common/message_names.h"
#include "common/tags.h"
#include "level_objects/falling_contact.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
const eng::Name kStartFalling("StartFalling");
const eng::Vector3 kFlatScale{3.9f, 0, 4};
constexpr float kSinkDepth = 1;
}  // namespace

void FallingLava::Describe(eng::ClassBuilder<FallingLava>& c) {
  c.Field("blockerObject", &FallingLava::blockerObject)
      .Field("fallingDelay", &FallingLava::fallingDelay)
      .Field("fallingSpeed", &FallingLava::fallingSpeed)
      .Field("landingPoint", &FallingLava::landingPoint)
      .Field("overridePosition", &FallingLava::overridePosition)
      .Field("myRenderer", &FallingLava::myRenderer)
      .Field("lavaMotion", &FallingLava::lavaMotion)
      .Field("durationOnGround", &FallingLava::durationOnGround)
      .Method("StartFalling", &FallingLava::StartFalling);
}

void FallingLava::OnCreate() {
  status = ObjectStatus::Loaded;
  // The scene gives a drop distance, which becomes a world height here: a start at 20 with 12
  // lands at 8.
  landingPoint = GetTransform().Position().y - landingPoint;
}

void FallingLava::StartFalling() {
  status = ObjectStatus::Falling;
  falling = true;
}

void FallingLava::OnPhysicsStep() {
  if (status == ObjectStatus::Loaded) {
    const eng::Collider* blocker = blockerObject.Get();
    // The status stays Loaded during fallingDelay, so without released_ each step would schedule
    // another fall. With no blocker set, nothing here starts the fall.
    if (!released_ && blocker && falling::BlockerGone(*blocker)) {
      released_ = true;
      Invoke(kStartFalling, fallingDelay);
    }
  } else if (status == ObjectStatus::Falling) {
    eng::Vector3 p = GetTransform().Position();
    // The speed is in units per physics step, not per second.
    p.y -= fallingSpeed;
    GetTransform().SetPosition(p);
    if (landingPoint >= p.y) Land();
  }
  if (eng::Renderer* r = myRenderer.Get()) {
    const float t = eng::Time::time();
    r->GetMaterial().SetTextureOffset({t * lavaMotion.x, t * lavaMotion.y});
  }
}

void FallingLava::Land() {
  falling = false;
  const eng::Vector3 p = GetTransform().Position();
  // A step can overshoot the landing height, so the blob is put exactly on it.
  GetTransform().SetPosition({p.x, landingPoint, p.z});
  status = ObjectStatus::Active;
  // The blob rests for the first half and flattens and sinks in the second: a duration of 2 means
  // 1 s of each.
  const float half = durationOnGround / 2;
  eng::SceneObject* self = &Object();
  eng::Tween::Scale(self, kFlatScale, half).SetDelay(half).SetEase(eng::Ease::OutSine);
  eng::Tween::MoveY(self, landingPoint - kSinkDepth, half)
      .SetDelay(half)
      .SetEase(eng::Ease::OutSine)
      .OnComplete(this, [self] { self->SetActive(false); });
}

void FallingLava::OnCollisionEnter(const eng::Collision& collision) {
  eng::SceneObject& other = collision.Object();
  if (other.CompareTag(tags::kEnemy)) {
    other.SendMessageUpwards(msg::kSquished, falling::SquishDirection(GetTransform().Position().x, other.GetTransform().Position().x));
  }
  // Only falling lava lands on a platform: a hanging blob may rest against its blocker.
  if (other.CompareTag(tags::kPlatforms) && status == ObjectStatus::Falling) Land();
}

void FallingLava::OnTriggerEnter(eng::Collider& other) {
  // Enter must run first, so that contacts made before the fall are counted too; otherwise a
  // second contact of the same touch would look new.
  if (!touches_.Enter(other) || !falling) return;
  if (other.CompareTag(tags::kPlayer)) {
    falling::HurtPlayer(other.Object(), overridePosition, GetTransform().Position().x);
  } else if (other.CompareTag(tags::kEnemy)) {
    // For this name the message also goes to the parents; other enemies get it on the touched
    // object itself.
    if (other.Object().GetName() == "scorpion") {
      other.Object().SendMessageUpwards(msg::kSquished, 1);
    } else {
      other.Object().SendMessage(msg::kSquished, 1);
    }
  }
}

void FallingLava::OnTriggerExit(eng::Collider& other) { touches_.Exit(other); }

}  // namespace fk
