/*
 * Carries a hopping projectile across the level: the hop plays as an animation on this child,
 * while the root takes the sideways and downward movement. StartBouncing sets the end time and
 * starts the first hop, and OnPhysicsStep then moves the root, lowering it once FallingNow has set
 * Falling. A landing in OnTriggerEnter lifts the root and restarts the animation, until ResetNow
 * switches the root off.
 */
#include "enemies/projectile_bouncing.h"

#include "common/tags.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace fk {

namespace {
// A falling projectile lands a little higher than it would by its nudge alone.
constexpr float kFallingLandingLift = 2.25f;
constexpr std::string_view kFallingObject = "FallingObject";
constexpr std::string_view kBreakableRock = "BreakableRock";

}  // namespace

void ProjectileBouncing::Describe(eng::ClassBuilder<ProjectileBouncing>& c) {
  c.Field("myAnim", &ProjectileBouncing::myAnim)
      .Field("BounceName", &ProjectileBouncing::BounceName)
      .Field("parentObject", &ProjectileBouncing::parentObject)
      .Field("fallingValue", &ProjectileBouncing::fallingValue)
      .Field("nudgeValue", &ProjectileBouncing::nudgeValue)
      .Field("bouncingProjectile", &ProjectileBouncing::bouncingProjectile)
      .Method("StartBouncing", &ProjectileBouncing::StartBouncing)
      .Method("FallingNow", &ProjectileBouncing::FallingNow)
      .Method("ResetNow", &ProjectileBouncing::ResetNow);
}

void ProjectileBouncing::StartBouncing() {
  timeOut = eng::Time::time() + kLifetime;
  // A reused copy may still hold the local offset of its last hop, so the child first goes back
  // onto its root.
  GetTransform().SetLocalPosition({0, 0, 0});
  if (eng::Animator* anim = myAnim.Get()) anim->Play(BounceName, 0, 0.0f);
  active = true;
  Falling = false;
}

void ProjectileBouncing::OnPhysicsStep() {
  if (eng::SceneObject* root = parentObject.Get()) {
    eng::Vector3 p = root->GetTransform().LocalPosition();
    p.x += speedValue;
    if (Falling) p.y -= fallingValue;
    root->GetTransform().SetLocalPosition(p);
  }
  // active keeps an unset timeOut (0) from ending a projectile that was never started.
  if (active && eng::Time::time() >= timeOut) ResetNow();
}

void ProjectileBouncing::FallingNow() { Falling = true; }

void ProjectileBouncing::OnTriggerEnter(eng::Collider& other) {
  eng::SceneObject& o = other.Object();
  if (o.CompareTag(tags::kLavaFlow)) {
    if (bouncingProjectile) {
      ResetNow();
    } else {
      Object().SetActive(false);
    }
    return;
  }
  if (!o.CompareTag(tags::kPlatforms) && !o.CompareTag(kFallingObject) && !o.CompareTag(kBreakableRock)) return;
  eng::SceneObject* root = parentObject.Get();
  if (root != nullptr) {
    eng::Vector3 p = root->GetTransform().LocalPosition();
    if (Falling) {
      p.y += kFallingLandingLift * nudgeValue;
    } else {
      // The hop met a platform on its way up: the root takes the hop's height.
      p.y += GetTransform().LocalPosition().y + nudgeValue;
      // The hop's height has just moved into the root and must not count twice: root 3, hop 1.5
      // and nudge 0.2 give root 4.7 and child 0.
      GetTransform().SetLocalPosition({0, 0, 0});
    }
    root->GetTransform().SetLocalPosition(p);
  }
  Falling = false;
  if (eng::Animator* anim = myAnim.Get(); anim != nullptr && anim->Enabled()) anim->Play(BounceName, 0, 0.0f);
}

void ProjectileBouncing::ResetNow() {
  Falling = false;
  active = false;
  if (eng::Animator* anim = myAnim.Get()) anim->StopPlayback();
  // Switching the root off is what makes it free for the pool's next shot.
  if (eng::SceneObject* root = parentObject.Get()) root->SetActive(false);
}

}  // namespace fk
