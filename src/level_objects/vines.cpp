/*
 * Hits arrive through TakeDamage, which shakes the visible root and counts vineHealth down; at
 * zero Break runs once, collapses the vine, drops the gem and schedules ShutOff. DropGem picks the
 * gem's start and throw direction with GemThrow and hands it to the game controller, the tutorial,
 * or both if both are set. The broken_ flag is never cleared, so a vine does not come back after
 * breaking.
 */
#include "level_objects/vines.h"

#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "platform/tween/tween.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/tutorial_level.h"

namespace fk {

namespace {
constexpr float kShakeSeconds = 0.25f;
constexpr float kScaleShakeStrength = 0.2f, kPositionShakeStrength = 0.1f;
constexpr int kShakeVibrato = 30;
constexpr float kShakeRandomness = 90;
constexpr float kBreakSeconds = 0.25f;
constexpr float kShutOffSeconds = 1;
constexpr float kPulseSpeedLow = 0.9f, kPulseSpeedHigh = 1.1f;
// Gem colour: floor(random 0..100 / 30), so red, green and blue 30 % each and yellow 10 %.
constexpr float kColourRange = 100, kColourBand = 30;
constexpr int kYellow = 3;
// Invoke finds the method by this name, so it must match the one registered in Describe.
const eng::Name kShutOff("ShutOff");
}  // namespace

void Vines::Describe(eng::ClassBuilder<Vines>& c) {
  c.Field("myAnim", &Vines::myAnim)
      .Field("myCollider", &Vines::myCollider)
      .Field("myController", &Vines::myController)
      .Field("vineHealth", &Vines::vineHealth)
      .Field("hitSmoke", &Vines::hitSmoke)
      .Field("deathSmoke", &Vines::deathSmoke)
      .Field("shadow", &Vines::shadow)
      .Field("lm", &Vines::lm)
      .Field("tutorial", &Vines::tutorial)
      .Method("TakeDamage", &Vines::TakeDamage)
      .Method("ShutOff", &Vines::ShutOff)
      .Method("EnableColliders", &Vines::EnableColliders)
      .Method("DisableColliders", &Vines::DisableColliders);
}

// A random starting phase and a speed within 10 % of normal keep neighbouring vines from pulsing
// in step.
void Vines::OnStart() {
  if (eng::Animator* anim = myAnim.Get()) {
    anim->Play("vinePulse", 0, eng::Random::Range(0.0f, 1.0f));
    anim->speed = eng::Random::Range(kPulseSpeedLow, kPulseSpeedHigh);
  }
}

// With the default health of 3, the first two hits only shake the vine and the third breaks it.
void Vines::TakeDamage() {
  if (broken_) return;  // going already: no second break, no second gem
  --vineHealth;
  if (eng::SceneObject* root = myController.Get()) {
    eng::Tween::ShakeScale(root, kShakeSeconds, kScaleShakeStrength, kShakeVibrato, kShakeRandomness, true)
        .OnComplete(this, [this] {
          // Sets the scale back to exactly 1, so that no remainder of the shake builds up over
          // repeated hits.
          if (eng::SceneObject* r = myController.Get()) r->GetTransform().SetLocalScale({1, 1, 1});
        });
    eng::Tween::ShakePosition(root, kShakeSeconds, kPositionShakeStrength, kShakeVibrato, kShakeRandomness, false, true);
  }
  if (eng::ParticleSystem* smoke = hitSmoke.Get()) smoke->Play();
  if (vineHealth > 0) return;
  Break();
}

// The flag and the collider go first, so later hits are ignored and the way is clear while the
// collapse still plays. The collapse takes 0.25 s, but the root stays active for 1 s, which leaves
// the death smoke time to show.
void Vines::Break() {
  broken_ = true;
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
  eng::Tween::ScaleY(&Object(), 0, kBreakSeconds);
  if (eng::SceneObject* s = shadow.Get()) s->SetActive(false);
  if (eng::ParticleSystem* smoke = deathSmoke.Get()) smoke->Play();
  DropGem();
  Invoke(kShutOff, kShutOffSeconds);
}

// The angle is compared exactly: 89.9 returns false and leaves offset and direction untouched. For
// example, 90 unmirrored starts the gem 3 units to the left, thrown with direction -1; mirrored,
// both signs turn. The coin counts only at 0 and 180.
bool Vines::GemThrow(float rotationZ, bool mirrored, int coin, eng::Vector3& offset, int& direction) {
  if (rotationZ == 0 || rotationZ == 180) {
    offset = {0, 1, 0};
    direction = coin == 1 ? 1 : -1;
  } else if (rotationZ == 90) {
    offset = {mirrored ? 3.0f : -3.0f, 0, 0};
    direction = mirrored ? 1 : -1;
  } else if (rotationZ == 270) {
    offset = {mirrored ? 1.0f : -1.0f, 0, 0};
    direction = mirrored ? 1 : -1;
  } else {
    return false;
  }
  return true;
}

void Vines::DropGem() {
  LevelManager* manager = lm.Get();
  GameController* controller = manager ? manager->gc.Get() : nullptr;
  TutorialLevel* lesson = tutorial.Get();
  eng::SceneObject* root = myController.Get();
  // One receiver is enough, but the root is required because it supplies both the angle and the
  // position.
  if ((controller == nullptr && lesson == nullptr) || root == nullptr) return;
  const float rotation = root->GetTransform().LocalEulerAngles().z;
  const bool even = rotation == 0 || rotation == 180;
  // Drawn once, so that a game controller and a tutorial set together throw their gems the same
  // way.
  const int coin = even ? eng::Random::Range(0, 2) : 0;
  const eng::Vector3 at = root->GetTransform().Position();
  // Each controller draws its own colour; a tutorial is never mirrored.
  auto colour = [] {
    // A draw of 45 gives 1.5 and so colour 1; a draw of 95 gives 3.17 and so 3, yellow. The min
    // keeps the result at yellow even if the range is widened.
    return std::min(kYellow, static_cast<int>(std::floor(eng::Random::Range(0.0f, kColourRange) / kColourBand)));
  };
  eng::Vector3 offset;
  int direction = 0;
  // A non-null controller was reached through manager, so manager needs no check of its own here.
  if (controller != nullptr && GemThrow(rotation, manager->flipped, coin, offset, direction)) {
    controller->SpawnGem(colour(), at + offset, direction);
  }
  if (lesson != nullptr && GemThrow(rotation, false, coin, offset, direction)) {
    lesson->SpawnGem(colour(), at + offset, direction);
  }
}

void Vines::ShutOff() {
  if (eng::SceneObject* root = myController.Get()) root->SetActive(false);
}

void Vines::EnableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(true);
}

void Vines::DisableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

}  // namespace fk
