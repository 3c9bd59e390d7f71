/*
 * Drives a collectable from its throw to its return to the pool. AnimateGem clears leftovers of
 * the last use and loads one row of the ejection table, after which OnPhysicsStep moves and spins
 * the object until a platform contact calls Land. Landing starts a rest period that OnPhysicsStep
 * counts down, and either its end or a finished pickup leads to HideItem. The flags freefalling
 * and timeOutActive select which part of the step runs.
 */
#include "level_objects/reward_controller.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/object_names.h"
#include "common/tags.h"
#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fk {

namespace {

constexpr float kPickupDelaySeconds = 0.25f;  // an ejected gem cannot be taken at once
constexpr float kFlyingScale = 1.5f;
constexpr float kSpinDegreesPerStep = 20;
constexpr float kRestSeconds = 8;
constexpr float kBlinkSeconds = 2;  // blinking in the last seconds of the rest
constexpr float kBlinkPeriod = 0.1f;
// A gem landing upside down is turned the right way up.
constexpr float kUpsideDownFrom = 40, kUpsideDownTo = 220;
constexpr float kPitchLow = 0.95f, kPitchHigh = 1.05f;
constexpr float kPopSeconds = 0.1f, kShrinkDelaySeconds = 0.1f, kShrinkSeconds = 0.3f;
constexpr float kAltSpinDegrees = 1000, kAltSpinSeconds = 0.5f;

// One throw: motion is the starting displacement per step, the two factors scale the item's base
// speed and top speed per axis, and spin is the sign of the turn.
struct Ejection {
  int direction;
  eng::Vector2 motion;
  eng::Vector2 speedFactor;
  eng::Vector2 topSpeedFactor;
  int spin;
};
// Positive directions up to 3 go right and negative ones left, while 0 and 4 have no sideways
// start. The left rows have a negative top factor in x, which Limit turns into a fixed speed: with
// a base top speed of 0.3, direction -1 moves -0.2 on the first step and -0.3 on each later one.
constexpr std::array<Ejection, 8> kEjections{{
    {0, {0, 0.6f}, {1, 1}, {1, 1}, 1},
    {1, {0.2f, 0.4f}, {1, 1}, {1, 1}, 1},
    {2, {0.6f, 0.2f}, {1, 1}, {1, 1}, 1},
    {3, {0.2f, -0.15f}, {1, 1}, {0.3f, 0.3f}, 1},
    {4, {0, 0}, {0, 1}, {0, 0.3f}, -1},
    {-1, {-0.2f, 0.4f}, {-1, 1}, {-1, 1}, -1},
    {-2, {-0.6f, 0.2f}, {-1, 1}, {-1, 0.2f}, -1},
    {-3, {-0.2f, -0.15f}, {-1, 1}, {-0.3f, 0.3f}, -1},
}};

eng::Vector2 Times(eng::Vector2 a, eng::Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Clamped to [-|top|, top]; a negative top collapses the range onto the top itself.
float Limit(float value, float top) { return std::max(-std::fabs(top), std::min(value, top)); }

}  // namespace

void RewardController::Describe(eng::ClassBuilder<RewardController>& c) {
  c.Field("lm", &RewardController::lm)
      .Field("myCollider", &RewardController::myCollider)
      .Field("myRenderer", &RewardController::myRenderer)
      .Field("altQTC", &RewardController::altQTC)
      .Field("myAudio", &RewardController::myAudio)
      .Field("scoreValue", &RewardController::scoreValue)
      .Field("objectScaleUp", &RewardController::objectScaleUp)
      .Field("gemSpeed", &RewardController::gemSpeed)
      .Field("gemTopSpeed", &RewardController::gemTopSpeed)
      .Method("AnimateGem", &RewardController::AnimateGem)
      .Method("DisableColliders", &RewardController::DisableColliders)
      .Method("EnableColliders", &RewardController::EnableColliders);
}

void RewardController::OnCreate() {
  if (eng::SceneObject* controller = eng::Find(names::kGameController)) {
    gc = controller->GetComponent<GameController>();
  }
  // Kept apart because AnimateGem overwrites the public values. Scaling those in place would
  // compound from throw to throw, and the zero x factor of direction 4 would stay zero for good.
  baseSpeed_ = gemSpeed;
  baseTopSpeed_ = gemTopSpeed;
  flashOn = true;
}

void RewardController::AnimateGem(int direction) {
  // A gem taken again from its pool may still be resting, blinking or popping from its last
  // throw: none of that carries over.
  eng::Tween::KillTweensOf(&Object());
  if (eng::SceneObject* alt = altQTC.Get()) eng::Tween::KillTweensOf(alt);
  // Must precede the assignments below, since it clears delayTimer and freefalling, which this
  // method sets again.
  ResetLife();
  const float now = eng::Time::time();
  delayTimer = now + kPickupDelaySeconds;
  EnableColliders();
  if (eng::SpriteRenderer* r = myRenderer.Get()) r->SetVisible(false);
  ShowAlt(true);
  GetTransform().SetLocalScale({kFlyingScale, kFlyingScale, kFlyingScale});

  gemSpeed = baseSpeed_;
  gemTopSpeed = baseTopSpeed_;
  // A direction missing from the table leaves GemMotion and turnDirection from the previous throw,
  // combined with the unscaled base speeds.
  for (const Ejection& e : kEjections) {
    if (e.direction != direction) continue;
    GemMotion = e.motion;
    gemSpeed = Times(baseSpeed_, e.speedFactor);
    gemTopSpeed = Times(baseTopSpeed_, e.topSpeedFactor);
    turnDirection = e.spin;
  }
  freefalling = true;
}

void RewardController::OnPhysicsStep() {
  if (freefalling) {
    eng::Transform& t = GetTransform();
    eng::Vector3 p = t.LocalPosition();
    // The position moves before the motion is updated, so the first step uses the table's motion
    // unchanged.
    t.SetLocalPosition({p.x + GemMotion.x, p.y + GemMotion.y, p.z});
    GemMotion.x = Limit(GemMotion.x + gemSpeed.x, gemTopSpeed.x);
    GemMotion.y = Limit(GemMotion.y + gemSpeed.y, gemTopSpeed.y);
    turnValue += static_cast<float>(turnDirection) * kSpinDegreesPerStep;
    t.SetLocalEulerAngles({0, 0, turnValue});
  }
  if (timeOutActive) {
    const float now = eng::Time::time();
    const float left = timeout - now;
    // Blinking needs both the last two seconds and an expired flash timer. A gem landing at time
    // 100 blinks from about 106, toggling every 0.1 s, and is hidden at about 108.
    if (left <= kBlinkSeconds && flashTimer <= now) {
      flashOn = !flashOn;
      ShowAlt(flashOn);
      flashTimer = now + kBlinkPeriod;
    }
    if (left <= 0) HideItem();
  }
}

void RewardController::OnTriggerEnter(eng::Collider& other) {
  // Platforms are handled whatever the state, so a further platform contact runs Land again and
  // restarts the rest period. The player is ignored while the gem is flying.
  if (other.CompareTag(tags::kPlatforms)) {
    Land();
  } else if (other.CompareTag(tags::kPlayer) && !freefalling && eng::Time::time() > delayTimer) {
    PickUp();
  }
}

void RewardController::Land() {
  const float now = eng::Time::time();
  freefalling = false;
  timeout = now + kRestSeconds;
  timeOutActive = true;
  // Once landed, the gem may be taken straight away, even if the pickup delay has not run out.
  delayTimer = 0;
  flashTimer = now + kBlinkPeriod;
  eng::Transform& t = GetTransform();
  eng::Vector3 angles = t.LocalEulerAngles();
  // A z angle of 200 becomes 380, which is the same pose as 20.
  if (angles.z >= kUpsideDownFrom && angles.z <= kUpsideDownTo) t.SetLocalEulerAngles({angles.x, angles.y, angles.z + 180});
}

void RewardController::PickUp() {
  if (eng::AudioSource* audio = myAudio.Get()) {
    audio->pitch = eng::Random::Range(kPitchLow, kPitchHigh);
    audio->Play();
  }
  if (GameController* controller = gc.Get()) {
    controller->AddCollectedItem(&Object());
    controller->AddToScore(scoreValue);
  }
  if (LevelManager* manager = lm.Get()) manager->GotQTC();

  // Switched off before the animation starts, so that the player cannot trigger a second pickup
  // and score while the item is still shrinking.
  DisableColliders();
  if (eng::SpriteRenderer* r = myRenderer.Get()) r->SetVisible(false);
  ShowAlt(true);

  // The pop starts from the current scale, as landing does not restore it: a thrown gem at 1.5
  // grows to 1.875 with the default factor of 1.25. Pop, delay and shrink last 0.1, 0.1 and 0.3 s,
  // matching the 0.5 s spin below.
  const eng::Vector3 scale = GetTransform().LocalScale();
  eng::Tween::Scale(&Object(), {objectScaleUp * scale.x, objectScaleUp * scale.y, 1}, kPopSeconds)
      .OnComplete(this, [this] {
        eng::Tween::Scale(&Object(), eng::Vector3(0, 0, 0), kShrinkSeconds)
            .SetDelay(kShrinkDelaySeconds)
            .SetEase(eng::Ease::InBack)
            .OnComplete(this, &RewardController::HideItem);
      });
  if (eng::SceneObject* alt = altQTC.Get()) {
    eng::Tween::Rotate(alt, {0, 0, kAltSpinDegrees}, kAltSpinSeconds, eng::RotateMode::FullTurns)
        .SetEase(eng::Ease::InBack);
  }
}

// Reached both when the rest period runs out and when the pickup animation ends; repeating it does
// no harm, as it only sets fixed values.
void RewardController::HideItem() {
  ResetLife();
  DisableColliders();
  if (eng::SpriteRenderer* r = myRenderer.Get()) r->SetVisible(false);
  ShowAlt(false);
  Object().SetActive(false);
}

// Scale, motion and speeds are left alone here; AnimateGem sets the scale and speeds for the next
// throw.
void RewardController::ResetLife() {
  turnValue = 0;
  delayTimer = 0;
  timeout = 0;
  flashTimer = 0;
  timeOutActive = false;
  flashOn = false;
  freefalling = false;
  if (eng::SceneObject* alt = altQTC.Get()) alt->GetTransform().SetLocalEulerAngles({0, 0, 0});
}

void RewardController::DisableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

void RewardController::EnableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(true);
}

void RewardController::ShowAlt(bool shown) {
  if (eng::SceneObject* alt = altQTC.Get()) alt->SetActive(shown);
}

}  // namespace fk
