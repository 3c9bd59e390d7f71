/*
 * Runs a ground enemy as a state machine that advances once per physics step. Timed states compare
 * game time with the shared deadline statusEndsAt, while trigger contacts and messages change the
 * state from outside the step. After a charge or a bite the body walks back to a stored home x and
 * takes up its home facing again. The squished state is final: it turns the colliders off, and a
 * delayed call or the end of a tween then switches the object off. A companion component reacts to
 * that switch-off by activating the next enemy in a chain, mirrored first if this one was.
 */
#include "enemies/glommer.h"

#include <cmath>

#include "common/mission_task_type.h"
#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/enemy_reports.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"
#include "play/level_manager.h"

namespace fk {

namespace {

// Movement, units per physics step.
constexpr float kChargeStep = 0.5f;
constexpr float kReturnStep = 0.1f;
// Wider than one return step, so the walk cannot step over home: the accepted window is 0.4 across
// and each step covers 0.1.
constexpr float kHomeTolerance = 0.2f;
// Local y the body gets whenever it is snapped home or mirrored.
constexpr float kRestY = -2.3f;

// Timing, seconds.
constexpr float kBiteTime = 1.0f;
constexpr float kSquishRemoval = 0.75f;
constexpr float kShrinkDelay = 0.75f;
constexpr float kShrinkTime = 0.2f;
constexpr float kGrowlMin = 7, kGrowlMax = 11;

// Growl volume: full within 18 units, silent from 20.
constexpr float kGrowlHearing = 20, kGrowlFalloff = 0.5f;
constexpr float kPitchMin = 0.9f, kPitchMax = 1.1f;
// Horizontal distance between player and body below which the squish counts as coming from
// straight above.
constexpr float kSquishMiddle = 0.9f;

// The detection box spans the markers with this much room on each side (set by the editor).
constexpr float kMarkerMove = 1;

// Must match the name under which Describe registers the method, since Invoke is given only this
// name.
const eng::Name kSquishDone("SquishDone");

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// status, initialPosition, nextGrowl and player are not registered here; OnCreate and OnStart fill
// them in.
void Glommer::Describe(eng::ClassBuilder<Glommer>& c) {
  c.Field("anim", &Glommer::anim)
      .Field("enemyObject", &Glommer::enemyObject)
      .Field("rangeLeft", &Glommer::rangeLeft)
      .Field("rangeRight", &Glommer::rangeRight)
      .Field("rangeLeftObject", &Glommer::rangeLeftObject)
      .Field("rangeRightObject", &Glommer::rangeRightObject)
      .Field("myTriggerCollider", &Glommer::myTriggerCollider)
      .Field("myBodyCollider", &Glommer::myBodyCollider)
      .Field("walkSpeed", &Glommer::walkSpeed)
      .Field("postChargeTime", &Glommer::postChargeTime)
      .Field("statusWaitTime", &Glommer::statusWaitTime)
      .Field("direction", &Glommer::direction)
      .Field("initialDirection", &Glommer::initialDirection)
      .Field("mySounds", &Glommer::mySounds)
      .Field("myAudio", &Glommer::myAudio)
      .Field("lm", &Glommer::lm)
      .Method("Squished", &Glommer::Squished)
      .Method("Attacked", &Glommer::Attacked)
      .Method("Attacking", &Glommer::Attacking)
      .Method("FlipEnemy", &Glommer::FlipEnemy)
      .Method("PauseAudio", &Glommer::PauseAudio)
      .Method("UnpauseAudio", &Glommer::UnpauseAudio)
      .Method("SquishDone", &Glommer::SquishDone)
      .Method("InitializeGlommer", &Glommer::InitializeGlommer)
      .Method("MoveLeftRangeLeft", &Glommer::MoveLeftRangeLeft)
      .Method("MoveLeftRangeRight", &Glommer::MoveLeftRangeRight)
      .Method("MoveRightRangeLeft", &Glommer::MoveRightRangeLeft)
      .Method("MoveRightRangeRight", &Glommer::MoveRightRangeRight)
      .Method("NudgeGlommer", &Glommer::NudgeGlommer)
      .Method("UpdateDirection", &Glommer::UpdateDirection)
      .Method("BeginTestPlay", &Glommer::BeginTestPlay);
}

// ---- set-up ----------------------------------------------------------------------------------

void Glommer::OnCreate() {
  // Home is a local x, so it stays valid when the parent is placed elsewhere. The charge, in
  // contrast, compares world positions.
  if (eng::SceneObject* body = enemyObject.Get()) initialPosition = body->GetTransform().LocalPosition().x;
  initialDirection = direction;
  Face(direction);
}

void Glommer::OnStart() {
  status = EnemyStatus::idle;
  ScheduleGrowl();
  player = eng::Find(names::kPlayer);
}

// Counted from now: a call at 20 s puts the next growl between 27 s and 31 s.
void Glommer::ScheduleGrowl() { nextGrowl = eng::Time::time() + eng::Random::Range(kGrowlMin, kGrowlMax); }

// ---- every physics step ------------------------------------------------------------------------

void Glommer::OnPhysicsStep() {
  const float now = eng::Time::time();
  switch (status) {
    case EnemyStatus::idle:
      // The deadline is tested only while idle but is not moved by other states, so a growl that
      // fell due during a charge comes on the first idle step afterwards.
      if (now >= nextGrowl) {
        if (eng::AudioSource* voice = myAudio.Get()) {
          voice->pitch = eng::Random::Range(kPitchMin, kPitchMax);
          if (eng::SceneObject* p = player.Get()) {
            playerDistance = eng::Vector3::Distance(p->GetTransform().Position(), GetTransform().Position());
            // At 19 units this gives (20 - 19) * 0.5 = 0.5. At 16 units the product is 2 and is
            // cut to 1; at 25 units it is negative and is cut to 0. Without a player the last
            // volume stays.
            voice->volume = Clamp01((kGrowlHearing - playerDistance) * kGrowlFalloff);
          }
          if (const eng::AudioClip* growl = Clip(kGrowl)) voice->PlayOneShot(*growl);
        }
        eng::CrossFade(anim.Get(), "lookAround", 0.1f);
        // Done even without a voice or clip; otherwise the look-around animation would restart on
        // every following step.
        ScheduleGrowl();
      }
      break;
    case EnemyStatus::preCharging:
      // A statusWaitTime of 0 still passes through this state, and the charge begins at the next
      // step that tests it.
      if (now >= statusEndsAt) {
        status = EnemyStatus::charging;
        eng::CrossFade(anim.Get(), "charging", 0.1f);
        // PlaySound returns early when the charge clip is missing, so the wind-up sound is stopped
        // separately.
        if (eng::AudioSource* voice = myAudio.Get()) voice->Stop();
        PlaySound(kCharge);
      }
      break;
    case EnemyStatus::charging: {
      MoveBody(kChargeStep * static_cast<float>(direction));
      // Tested after the move: the body may overshoot the marker by up to one step.
      const eng::SceneObject* marker = (direction == 1 ? rangeRight : rangeLeft).Get();
      const float x = BodyX();
      // Both sides are world x. A body at 4.8 charging right moves to 5.3 and has passed a marker
      // at 5. Without a marker ahead the test stays false, and only Attacking, Squished or
      // Attacked ends the charge.
      const bool past = marker != nullptr && (direction == 1 ? x >= marker->GetTransform().Position().x
                                                             : x <= marker->GetTransform().Position().x);
      if (past) {
        status = EnemyStatus::postCharging;
        statusEndsAt = now + postChargeTime;
        eng::CrossFade(anim.Get(), "miss", direction == 1 ? 0.1f : 0.05f);
        PlaySound(kMiss);
      }
      break;
    }
    case EnemyStatus::postCharging:
    case EnemyStatus::attacking:
      // Both states share this exit; the deadline was set by the end of the charge or by
      // Attacking.
      if (now >= statusEndsAt) StartReturning();
      break;
    case EnemyStatus::returning: {
      eng::SceneObject* body = enemyObject.Get();
      if (body == nullptr) break;
      // With home at 0, a body at 0.25 steps to 0.15 and is put exactly on 0 in the next step. The
      // exact snap matters because StartReturning compares x with home for equality.
      if (std::fabs(body->GetTransform().LocalPosition().x - initialPosition) < kHomeTolerance) {
        body->GetTransform().SetLocalPosition({initialPosition, kRestY, 0});
        direction = initialDirection;
        Face(direction);
        status = EnemyStatus::idle;
        eng::CrossFade(anim.Get(), "idle", 0.1f);
      } else {
        MoveBody(kReturnStep * static_cast<float>(direction));
      }
      break;
    }
    case EnemyStatus::squished:
      break;
  }
}

// A body still exactly at home, for example after biting without having charged, goes straight to
// idle. Any other offset means a walk: with home at 2 and the body at 6 the direction becomes -1.
// A missing body counts as being at home.
void Glommer::StartReturning() {
  eng::SceneObject* body = enemyObject.Get();
  const float x = body ? body->GetTransform().LocalPosition().x : initialPosition;
  if (x != initialPosition) {
    status = EnemyStatus::returning;
    direction = initialPosition < x ? -1 : 1;
    eng::CrossFade(anim.Get(), "walking", 0.1f);
  } else {
    status = EnemyStatus::idle;
    direction = initialDirection;
  }
  Face(direction);
}

// ---- contacts ----------------------------------------------------------------------------------

void Glommer::OnTriggerEnter(eng::Collider& other) { Detect(other, true); }
// A player who stays in the box through a charge causes no new enter event, so the stay event is
// what lets the next wind-up start.
void Glommer::OnTriggerStay(eng::Collider& other) { Detect(other, false); }

void Glommer::Detect(eng::Collider& other, bool entering) {
  if (!other.Object().CompareTag(tags::kPlayer)) return;
  // The walk home can be interrupted, but a running wind-up cannot be restarted by the repeated
  // stay events.
  if (status != EnemyStatus::idle && status != EnemyStatus::returning) return;
  // Equal x counts as left, as it does in Attacking.
  direction = other.Object().GetTransform().Position().x > BodyX() ? 1 : -1;
  Face(direction);
  status = EnemyStatus::preCharging;
  statusEndsAt = eng::Time::time() + statusWaitTime;
  eng::CrossFade(anim.Get(), "preCharge", 0.05f);
  eng::AudioSource* voice = myAudio.Get();
  const eng::AudioClip* windUp = Clip(kWindUp);
  // State, deadline and animation are already set, so a missing sound does not hold up the charge.
  if (voice == nullptr || windUp == nullptr) return;
  // The last growl may have left the volume low, down to 0 for a distant player.
  voice->volume = 1;
  if (entering) {
    voice->clip = *windUp;
    voice->Play();
  } else {
    voice->PlayOneShot(*windUp);
  }
}

// ---- messages ----------------------------------------------------------------------------------

void Glommer::Attacking(float playerX) {
  // A squished Glommer stays squished.
  if (status == EnemyStatus::attacking || status == EnemyStatus::squished) return;
  // A bite may break into a wind-up, a charge or the walk home. Repeated contacts during the bite
  // are turned away above, so they do not prolong it.
  status = EnemyStatus::attacking;
  eng::CrossFade(anim.Get(), "attacking", 0.05f);
  PlaySound(kBite);
  // Replaces the deadline of the interrupted state; when it passes, OnPhysicsStep calls
  // StartReturning.
  statusEndsAt = eng::Time::time() + kBiteTime;
  direction = BodyX() < playerX ? 1 : -1;
  Face(direction);
}

void Glommer::Squished(int) {
  // Final: a second squish in the same step, or one after a sonic hit, counts nothing.
  if (status == EnemyStatus::squished) return;
  // Switched off first, so the flattened body takes part in no further contacts while it waits to
  // be removed.
  SetColliders(false);
  status = EnemyStatus::squished;
  // Keeps the pitch that the last randomised sound left on the voice.
  PlaySound(kHit, false);
  ReportEnemyDefeated(lm);
  const char* state = "squishMiddle";
  if (const eng::SceneObject* p = player.Get()) {
    const float px = p->GetTransform().Position().x;
    const float bx = BodyX();
    // With the body at 4 facing right, a player at 5.5 is 1.5 away and in front, so squishFront
    // plays; at 2.5 it is squishBack, and at 4.5 the middle state stays. Without a player the
    // middle state is used too.
    if (std::fabs(px - bx) >= kSquishMiddle) {
      const bool inFront = (px < bx && direction == -1) || (px > bx && direction == 1);
      state = inFront ? "squishFront" : "squishBack";
    }
  }
  eng::CrossFade(anim.Get(), state, 0.05f);
  // OnPhysicsStep does nothing in the squished state, so this delayed call is what removes the
  // object.
  Invoke(kSquishDone, kSquishRemoval);
}

void Glommer::Attacked(int attackDirection) {
  if (status == EnemyStatus::squished) return;
  SetColliders(false);
  status = EnemyStatus::squished;
  PlaySound(kHit, false);
  if (eng::SceneObject* body = enemyObject.Get()) {
    eng::Vector3 scale = body->GetTransform().LocalScale();
    // Expects -1 or 1. The sign is the opposite of what Face would use: 1 gives a positive scale,
    // which shows the art looking left.
    scale.x = std::fabs(scale.x) * static_cast<float>(attackDirection);
    body->GetTransform().SetLocalScale(scale);
  }
  eng::CrossFade(anim.Get(), "hitBySonicAttack", 0.1f);
  SubmitMissionItem(lm, MissionTaskType::SonicAttackGlommers, 1);
  eng::Animator* animator = anim.Get();
  // The animator's object is preferred for shrinking; the body stands in when there is no
  // animator.
  eng::SceneObject* shrinking = animator != nullptr ? &animator->Object() : enemyObject.Get();
  if (shrinking == nullptr) {
    // With nothing to shrink, removal still comes after the same 0.75 + 0.2 = 0.95 s.
    Invoke(kSquishDone, kShrinkDelay + kShrinkTime);
    return;
  }
  eng::Tween::Scale(shrinking, eng::Vector3(0, 0, 0), kShrinkTime)
      .SetDelay(kShrinkDelay)
      .OnComplete(this, &Glommer::SquishDone);
}

// Switches off the component's own object, not just the body; NextGlommer::OnDisable on the same
// object depends on this.
void Glommer::SquishDone() { Object().SetActive(false); }

void Glommer::FlipEnemy(bool extraItems) {
  mirrored = !mirrored;
  mirroredExtraItems = extraItems;
  // Facing and home are negated together, so a later walk home ends at the mirrored place with the
  // mirrored facing. A second call turns them back.
  direction = -direction;
  initialDirection = -initialDirection;
  initialPosition = -initialPosition;
  if (eng::SceneObject* body = enemyObject.Get()) {
    eng::Transform& t = body->GetTransform();
    t.SetLocalPosition({-t.LocalPosition().x, kRestY, 0});
    eng::Vector3 scale = t.LocalScale();
    // Keeps the sign in step with the negated direction without calling Face: direction 1 at scale
    // -1 becomes direction -1 at scale 1.
    t.SetLocalScale({-scale.x, scale.y, scale.z});
  }
  eng::Transform& root = GetTransform();
  const eng::Vector3 rootScale = root.LocalScale();
  root.SetLocalScale({-rootScale.x, rootScale.y, rootScale.z});
  if (!extraItems) return;
  eng::SceneObject* left = rangeLeft.Get();
  eng::SceneObject* right = rangeRight.Get();
  if (left != nullptr && right != nullptr) {
    // Both positions are copied before either is written, because each marker takes the other's
    // negated x. Markers at -3 and 5 become -5 and 3, so the left one stays on the left.
    const eng::Vector3 oldLeft = left->GetTransform().LocalPosition();
    const eng::Vector3 oldRight = right->GetTransform().LocalPosition();
    right->GetTransform().SetLocalPosition({-oldLeft.x, oldRight.y, oldRight.z});
    left->GetTransform().SetLocalPosition({-oldRight.x, oldRight.y, oldRight.z});
  }
  if (eng::BoxCollider* box = myTriggerCollider.Get()) box->offset.x = -box->offset.x;
}

void Glommer::PauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->Pause();
}

void Glommer::UnpauseAudio() {
  if (eng::AudioSource* voice = myAudio.Get()) voice->UnPause();
}

// ---- the level editor's operations ---------------------------------------------------------------

void Glommer::InitializeGlommer() {
  if (eng::SceneObject* body = enemyObject.Get()) initialPosition = body->GetTransform().LocalPosition().x;
  if (rangeLeftObject) rangeLeftObject->SetActive(true);
  if (rangeRightObject) rangeRightObject->SetActive(true);
  // The reverse of OnCreate: here the home facing is the source and the current direction is
  // overwritten.
  direction = initialDirection;
  Face(direction);
  // Detection stays off during editing until BeginTestPlay enables both colliders.
  if (eng::BoxCollider* box = myTriggerCollider.Get()) box->SetEnabled(false);
}

void Glommer::MoveMarker(const eng::ObjectRef& marker, float dx) {
  eng::SceneObject* m = marker.Get();
  if (m == nullptr) return;
  eng::Vector3 p = m->GetTransform().LocalPosition();
  p.x += dx;
  m->GetTransform().SetLocalPosition(p);
}

// In these four names the first side picks the marker and the last one the way it moves.
void Glommer::MoveLeftRangeLeft() { MoveMarker(rangeLeft, -kMarkerMove); }
void Glommer::MoveLeftRangeRight() { MoveMarker(rangeLeft, kMarkerMove); }
void Glommer::MoveRightRangeLeft() { MoveMarker(rangeRight, -kMarkerMove); }
void Glommer::MoveRightRangeRight() { MoveMarker(rangeRight, kMarkerMove); }

void Glommer::NudgeGlommer(int nudgeValue) {
  eng::SceneObject* body = enemyObject.Get();
  if (body == nullptr) return;
  eng::Vector3 p = body->GetTransform().LocalPosition();
  p.x += static_cast<float>(nudgeValue);
  body->GetTransform().SetLocalPosition(p);
  // Home moves along with the body; otherwise the Glommer would walk back to its old place after
  // its first charge or bite.
  initialPosition = p.x;
}

void Glommer::UpdateDirection(int newDir) {
  // Both are written, since returning home restores initialDirection and would undo a change to
  // direction alone.
  direction = initialDirection = newDir;
  Face(direction);
}

void Glommer::BeginTestPlay(eng::ObjectRef thePlayer) {
  player = thePlayer;
  SetColliders(true);
  // Hides only the graphics; the charge still reads rangeLeft and rangeRight.
  if (rangeLeftObject) rangeLeftObject->SetActive(false);
  if (rangeRightObject) rangeRightObject->SetActive(false);
}

// ---- helpers -------------------------------------------------------------------------------------

void Glommer::Face(int d) {
  eng::SceneObject* body = enemyObject.Get();
  if (body == nullptr) return;
  // The body's art looks left at positive scale.
  const eng::Vector3 scale = body->GetTransform().LocalScale();
  // The absolute value makes repeated calls harmless: for d = 1 a scale of -0.8 stays -0.8, and
  // for d = -1 it becomes 0.8.
  body->GetTransform().SetLocalScale({std::fabs(scale.x) * static_cast<float>(-d), scale.y, 1});
}

// Null stands for an index out of range or an empty entry, and callers treat it as silence. The
// pointer refers into mySounds, so use it before that list changes.
const eng::AudioClip* Glommer::Clip(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= mySounds.size() || !mySounds[static_cast<size_t>(n)]) return nullptr;
  return &mySounds[static_cast<size_t>(n)];
}

void Glommer::PlaySound(int n, bool randomPitch) {
  eng::AudioSource* voice = myAudio.Get();
  const eng::AudioClip* clip = Clip(n);
  if (voice == nullptr || clip == nullptr) return;
  voice->clip = *clip;
  if (randomPitch) voice->pitch = eng::Random::Range(kPitchMin, kPitchMax);
  voice->volume = 1;
  voice->Play();
}

// Shifts world x only. The body moves away from the component's own object, which stays where it
// is.
void Glommer::MoveBody(float dx) {
  eng::SceneObject* body = enemyObject.Get();
  if (body == nullptr) return;
  eng::Vector3 p = body->GetTransform().Position();
  p.x += dx;
  body->GetTransform().SetPosition(p);
}

float Glommer::BodyX() const {
  const eng::SceneObject* body = enemyObject.Get();
  // Without a body the component's own object stands in, so contacts can still choose a side.
  return body ? body->GetTransform().Position().x : GetTransform().Position().x;
}

void Glommer::SetColliders(bool enabled) {
  if (eng::BoxCollider* body = myBodyCollider.Get()) body->SetEnabled(enabled);
  if (eng::BoxCollider* box = myTriggerCollider.Get()) box->SetEnabled(enabled);
}

// ---- NextGlommer -------------------------------------------------------------------------------------

void NextGlommer::Describe(eng::ClassBuilder<NextGlommer>& c) {
  c.Field("myController", &NextGlommer::myController).Field("nextGlommer", &NextGlommer::nextGlommer);
}

void NextGlommer::OnEnable() {
  // Showing the segment again after a bonus room does not pop it in a second time.
  if (poppedIn_) return;
  // Set before the controller is looked up, so a missing controller also uses up the pop-in.
  poppedIn_ = true;
  eng::SceneObject* controller = myController.Get();
  if (controller == nullptr) return;
  constexpr float kPopStart = 0.01f, kPopTime = 0.5f;
  // Any x scale other than exactly 1 counts as mirrored.
  const float side = controller->GetTransform().LocalScale().x == 1 ? 1.0f : -1.0f;
  // The sign is in both the start and the target scale, so a mirrored one grows from -0.01 to -1
  // without turning over on the way.
  controller->GetTransform().SetLocalScale({side * kPopStart, kPopStart, kPopStart});
  eng::Tween::Scale(controller, eng::Vector3(side, 1, 1), kPopTime).SetEase(eng::Ease::OutBack);
}

void NextGlommer::OnDisable() {
  // Only this Glommer's removal (its own object switched off) lets the next one in; hiding the
  // segment around it does not.
  if (Object().ActiveSelf()) return;
  // Lets this object pop in again if it is switched on after its removal.
  poppedIn_ = false;
  eng::SceneObject* next = nextGlommer.Get();
  if (next == nullptr) return;
  // A mirrored segment's "FlipEnemy" never reached the waiting Glommer (inactive objects get no
  // messages), so it takes this one's mirroring before it is switched on and created.
  const Glommer* self = GetComponent<Glommer>();
  Glommer* following = next->GetComponent<Glommer>();
  // An already mirrored follower is left alone, as a second flip would turn it back. Flipping
  // before activation also lets its OnCreate record the mirrored x and direction as home.
  if (self && following && self->mirrored && !following->mirrored) following->FlipEnemy(self->mirroredExtraItems);
  next->SetActive(true);
}

}  // namespace fk
