// The Ape's three moves (climb up, slide or jump down, walk across), the landing and the
// look-around. Base timings are divided by animSpeed ("scaled"); the steps chain by tween
// callbacks and delayed calls by name.
#include <cmath>

#include "common/stored_keys.h"
#include "enemies/ape.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace fk {

namespace {

// Move distances that set the animation speed, clamped.
constexpr float kNearMove = 7, kFarMove = 17, kSpeedPerUnit = 0.03f;
// Base factors for SetMoveSpeed, before its bonus for short moves.
constexpr float kClimbBaseSpeed = 1.0f, kSlideBaseSpeed = 0.8f;
constexpr float kLandingAcceleration = 1.2f;
// A climb this much wider than high (and wider than 3.5 units) is walked across.
constexpr float kClimbMaxSideways = 3.5f;
// Up to this sideways distance SlideDown makes a plain jump; beyond it the Ape surfs.
constexpr float kJumpDownMaxSideways = 2.75f;
constexpr float kWalkAcrossSecondsPerUnit = 0.125f;
constexpr float kLookSeconds = 1.0f, kHardLookSeconds = 0.1f;
constexpr float kLookHeight = 6;
constexpr float kShadowOffDelay = 0.01f;
constexpr float kClimbPitchMin = 0.8f, kClimbPitchMax = 1.2f;

// Invoke finds its step by this text, so each string must stay equal to the method's registered
// name or the chain of steps stops.
const eng::Name kShadowOff("ShadowOff");
const eng::Name kShadowOn("ShadowOn");
const eng::Name kClimbEndArc("ClimbEndArc");
const eng::Name kClimbOverEdge("ClimbOverEdge");
const eng::Name kJumpDownLand("JumpDownLand");
const eng::Name kJumpDownCompleted("JumpDownCompleted");
const eng::Name kJumpIsComplete("JumpIsComplete");
const eng::Name kDoneLooking("DoneLooking");

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// Gives shorter moves a faster animation. With baseAnimSpeed 1 and the climb base 1.0, a distance
// of 7 or less gives 1.3, 12 gives 1.15, and 17 or more gives 1.0. Call it before working out
// Scaled times, which depend on the result.
void Ape::SetMoveSpeed(float base) {
  const float d = Clamp(eng::Vector3::Distance(currentEdgePosition, targetEdgePosition), kNearMove, kFarMove);
  SetAnimSpeed(baseAnimSpeed * (base + (kFarMove - d) * kSpeedPerUnit));
}

// ---- climb up ------------------------------------------------------------------------------------

void Ape::ClimbUp() {
  if (status == EnemyStatus::jumping || status == EnemyStatus::chewed) return;
  Invoke(kShadowOff, kShadowOffDelay);
  const float sideways = std::fabs(targetEdgePosition.x - currentEdgePosition.x);
  const float up = std::fabs(targetEdgePosition.y - currentEdgePosition.y);
  // Sideways 5 and up 3 is walked; sideways 5 and up 6 is climbed, as is sideways 3 and up 1. The
  // hand-over has to come before status becomes jumping, because WalkAcross refuses to start in
  // that state.
  if (sideways > kClimbMaxSideways && sideways > up) {
    WalkAcross();
    return;
  }
  eng::Voice(myAudio.Get(), jumpUpSound, kClimbPitchMin, kClimbPitchMax);
  status = EnemyStatus::jumping;
  attacking = false;
  // The later climb steps read this copy, so they keep their aim if targetEdgePosition changes
  // during the climb.
  jumpTarget = targetEdgePosition;
  StopTweens();
  SetMoveSpeed(kClimbBaseSpeed);
  const int c = targetEdgePosition.x < currentEdgePosition.x ? -1 : 1;
  Face(c);
  eng::SceneObject* body = Body();
  if (body == nullptr) return;
  // When direction disagrees with the climb's side, the body starts from the marker itself;
  // otherwise it starts from where it stands.
  if (direction != c) body->GetTransform().SetPosition(currentEdgePosition);
  const eng::TweenId id = ApeTweenId();
  eng::CrossFade(myAnim.Get(), "jumpUp", Scaled(0.03f));
  // For a target at (20, 10) approached from the left, the body rises to y 9, drops to y 6 and
  // stops at x 17.5, short of the edge. At animSpeed 1 the rise ends at 0.5 s, the drop at 0.7 s
  // and the sideways move at 0.75 s, all before ClimbOverEdge at 0.81 s.
  eng::Tween::MoveY(body, jumpTarget.y - 1, Scaled(0.4f))
      .SetDelay(Scaled(0.1f))
      .SetEase(eng::Ease::OutSine)
      .SetId(id)
      .OnComplete(this, [this] {
        // The drop below the edge.
        eng::CrossFade(myAnim.Get(), "jumpUpDownArc", Scaled(0.2f));
        if (eng::SceneObject* b = Body()) {
          eng::Tween::MoveY(b, jumpTarget.y - 4, Scaled(0.2f)).SetEase(eng::Ease::InSine).SetId(ApeTweenId());
        }
        Invoke(kClimbOverEdge, Scaled(0.31f));
      });
  eng::Tween::MoveX(body, jumpTarget.x - 2.5f * static_cast<float>(c), Scaled(0.65f))
      .SetDelay(Scaled(0.1f))
      .SetEase(eng::Ease::OutSine)
      .SetId(id);
  Invoke(kClimbEndArc, Scaled(0.25f));
}

void Ape::ClimbEndArc() {
  // The delayed call may arrive after the climb was cut short, so status is checked again.
  if (status == EnemyStatus::jumping) eng::CrossFade(myAnim.Get(), "jumpUpEndArc", Scaled(0.05f));
}

// Lifts the body from beside the edge onto the marker in two short rises. The landing is handled
// when the second rise begins, so the body is still settling as the look-around starts.
void Ape::ClimbOverEdge() {
  eng::SceneObject* body = Body();
  if (body == nullptr || status != EnemyStatus::jumping) return;
  const eng::TweenId id = ApeTweenId();
  eng::Tween::MoveY(body, jumpTarget.y - 0.5f, Scaled(0.15f))
      .SetEase(eng::Ease::OutSine)
      .SetId(id)
      .OnComplete(this, [this] {
        if (eng::SceneObject* b = Body()) {
          eng::Tween::MoveY(b, jumpTarget.y, Scaled(0.15f)).SetEase(eng::Ease::InSine).SetId(ApeTweenId());
        }
        Invoke(kShadowOn, Scaled(0.075f));
        JumpIsComplete();
      });
  eng::Tween::MoveX(body, jumpTarget.x, Scaled(0.35f)).SetDelay(0.1f).SetEase(eng::Ease::OutSine).SetId(id);
}

// Multiplies the current speed, so two calls give 1.44 times. The next SetMoveSpeed starts again
// from baseAnimSpeed and drops the gain.
void Ape::ClimbUpAccelerateLanding() { SetAnimSpeed(animSpeed * kLandingAcceleration); }

// ---- slide or jump down ----------------------------------------------------------------------------

void Ape::SlideDown(eng::Vector2 moveDirection) {
  const int m = moveDirection.x < 0 ? -1 : 1;
  attacking = false;
  status = EnemyStatus::jumping;
  StopTweens();
  SetMoveSpeed(kSlideBaseSpeed);
  Invoke(kShadowOff, kShadowOffDelay);
  if (eng::AudioSource* voice = myAudio.Get(); voice != nullptr && slideAcrossSound) {
    voice->clip = slideAcrossSound;
    voice->Play();
  }
  eng::SceneObject* body = Body();
  if (body == nullptr) return;
  const eng::TweenId id = ApeTweenId();
  // Markers at x 10 and 12 give the jump, at 10 and 14 the surf.
  if (std::fabs(currentEdgePosition.x - targetEdgePosition.x) <= kJumpDownMaxSideways) {
    Face(m);
    eng::CrossFade(myAnim.Get(), "jumpDownStart", Scaled(0.1f));
    // At animSpeed 1 the body dips until 0.1 s, falls from 0.2 to 0.6 s, and JumpDownLand comes as
    // the fall ends. The sideways move aims one unit past the marker.
    eng::Tween::MoveY(body, currentEdgePosition.y - 0.25f, Scaled(0.1f))
        .SetEase(eng::Ease::OutSine)
        .SetId(id)
        .OnComplete(this, &Ape::FlipForJump);
    eng::Tween::MoveY(body, targetEdgePosition.y, Scaled(0.4f))
        .SetDelay(Scaled(0.2f))
        .SetEase(eng::Ease::InSine)
        .SetId(id);
    eng::Tween::MoveX(body, targetEdgePosition.x + static_cast<float>(m), Scaled(0.4f)).SetId(id);
    Invoke(kJumpDownLand, Scaled(0.6f));
    return;
  }
  eng::CrossFade(myAnim.Get(), "surfDown", 0.1f);
  Face(m);
  const eng::Vector3 p = body->GetTransform().Position();
  // The surf carries the move's id too, so that stopping the Ape's tweens stops it.
  eng::Tween::Move(body, {p.x + static_cast<float>(direction), p.y + 0.5f, 0}, 0.15f).SetId(id);
  SetMoveSpeed(kSlideBaseSpeed);
  eng::Tween::Move(body, targetEdgePosition, Scaled(0.5f)).SetDelay(0.15f).SetEase(eng::Ease::InQuad).SetId(id);
  // At animSpeed 1 this comes at 0.5 s, while the surf ends at 0.65 s. JumpDownLand then waits
  // 0.15 s, so completion falls at the surf's end.
  Invoke(kJumpDownLand, Scaled(0.5f));
}

// Turns the body away from the target's side after the dip; equal x gives 1.
void Ape::FlipForJump() { Face(targetEdgePosition.x > currentEdgePosition.x ? -1 : 1); }

void Ape::JumpDownLand() {
  if (status != EnemyStatus::jumping) return;
  eng::CrossFade(myAnim.Get(), "jumpDownEnd", Scaled(0.1f));
  ShadowOn();
  Invoke(kJumpDownCompleted, Scaled(0.15f));
}

void Ape::JumpDownCompleted() {
  animSpeed = baseAnimSpeed;
  const Transporter* target = targetEdge.Get();
  if (target == nullptr) {
    direction = TowardPlayer();
    Face(direction);
  } else {
    // An edgeType of 1 sends the Ape left and -1 right, whichever side the player is on, while the
    // body faces the player. JumpIsComplete replaces both when it goes on to the look-around.
    direction = target->edgeType == 1 ? -1 : (target->edgeType == -1 ? 1 : TowardPlayer());
    Face(TowardPlayer());
  }
  JumpIsComplete();
}

// ---- walk across -------------------------------------------------------------------------------------

void Ape::WalkAcross() {
  if (InStatus({EnemyStatus::jumping, EnemyStatus::attacked, EnemyStatus::chewed, EnemyStatus::eaten,
                EnemyStatus::defeated})) {
    return;
  }
  status = EnemyStatus::jumping;
  direction = currentEdgePosition.x < targetEdgePosition.x ? 1 : -1;
  Face(direction);
  // The walk's duration is not scaled, so the animator is put back to normal speed to match.
  if (eng::Animator* anim = myAnim.Get()) anim->speed = 1;
  eng::CrossFade(myAnim.Get(), "walkAcross", 0.1f);
  Invoke(kShadowOff, kShadowOffDelay);
  eng::SceneObject* body = Body();
  if (body == nullptr) return;
  // Whole units only: less than one unit takes no time.
  const float seconds = std::trunc(std::fabs(currentEdgePosition.x - targetEdgePosition.x)) * kWalkAcrossSecondsPerUnit;
  // Only the sideways distance sets the time: 6.8 units count as 6 and take 0.75 s, whatever the
  // height difference.
  eng::Tween::Move(body, targetEdgePosition, seconds)
      .SetEase(eng::Ease::Linear)
      .SetId(ApeTweenId())
      .OnComplete(this, &Ape::WalkAcrossLanding);
}

void Ape::WalkAcrossLanding() {
  eng::CrossFade(myAnim.Get(), "jumpAcrossEnd", 0.1f);
  Invoke(kShadowOn, Scaled(0.05f));
  Invoke(kJumpIsComplete, 0.1f);
}

// ---- landing and look-around ---------------------------------------------------------------------------

void Ape::JumpIsComplete() {
  // An unfinished attack is waited out first, then a hit leads to the stun, and only then does the
  // look-around begin. Status stays jumping during the wait, so the repeated call can still pass
  // the check below.
  if (attacking) {
    StartRoutine(WaitForAttackToEnd());
    return;
  }
  if (attacked) {
    StunnedState();
    return;
  }
  if (status != EnemyStatus::jumping) return;
  status = EnemyStatus::lookAround;
  direction = BodyPosition().x > PlayerX() ? -1 : 1;
  Face(direction);
  if (currentGameMode == "hard") {
    eng::CrossFade(myAnim.Get(), "lookForward", 0.1f);
    Invoke(kDoneLooking, kHardLookSeconds);
    return;
  }
  if (eng::Random::Range(0, 2) == 1) {
    eng::CrossFade(myAnim.Get(), "lookBeatChest", 0.1f);
  } else {
    const eng::SceneObject* p = player.Get();
    const float dy = p ? BodyPosition().y - p->GetTransform().Position().y : 0;
    // An Ape at y 20 with the player at y 12 looks down. Without a player the difference is 0 and
    // it looks forward.
    eng::CrossFade(myAnim.Get(), dy > kLookHeight ? "lookDown" : (dy < -kLookHeight ? "lookUp" : "lookForward"), 0.1f);
  }
  Invoke(kDoneLooking, kLookSeconds);
}

eng::Routine Ape::WaitForAttackToEnd() {
  while (attacking) co_await eng::NextFrame{};
  // Starts again from the top, so a hit taken during the wait still leads to the stun.
  JumpIsComplete();
}

void Ape::DoneLooking() {
  attacking = false;
  if (status != EnemyStatus::lookAround) return;
  status = EnemyStatus::idle;
  // Status is already idle here, so the next decision does not start from the look-around. A null
  // collider tells it that the Ape has no marker under it.
  UpdateCurrentWP(onEdge && currentEdge.Get() != nullptr ? CurrentEdgeCollider() : nullptr);
}

void Ape::ShadowOn() {
  if (eng::SceneObject* s = shadow.Get()) s->SetActive(true);
}

void Ape::ShadowOff() {
  if (eng::SceneObject* s = shadow.Get()) s->SetActive(false);
}

}  // namespace fk
