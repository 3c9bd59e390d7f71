/*
 * Runs a plant's bite as a small state machine driven by messages and animation events. Attacking
 * starts a bite and remembers the victim; AttackEnded then chooses between a struggle and a return
 * to idle, and StruggleEnded lets go once the victim has moved away. EatApe overrides the
 * struggle, and ReturnToIdle arms the plant again. Each change between biting and armed renames
 * the jaws along with the status, so the two must be kept in step.
 */
#include "level_objects/plant_trap.h"

#include <cmath>

#include "platform/core/random.h"

namespace fk {

namespace {
constexpr const char* kArmed = "plantTrap";
constexpr const char* kBiting = "plantTrapAttacking";
constexpr const char* kApe = "ape";
constexpr float kCatchBelow = 1;   // an Ape lower than this under the plant is bitten, not caught
constexpr float kHoldRange = 1;    // the struggle goes on while the Ape stays this close in x
constexpr float kPitchLow = 0.8f, kPitchHigh = 1.2f;
constexpr float kAttackFade = 0.1f, kEatFade = 0.1f, kIdleFade = 0.3f;
const eng::Name kTrappedByPlant("TrappedByPlant");
}  // namespace

void PlantTrap::Describe(eng::ClassBuilder<PlantTrap>& c) {
  c.Field("plantColliders", &PlantTrap::plantColliders)
      .Field("myAnim", &PlantTrap::myAnim)
      .Field("myAudio", &PlantTrap::myAudio)
      .Field("biteSound", &PlantTrap::biteSound)
      .Field("eatApeSound", &PlantTrap::eatApeSound)
      .Method("Attacking", &PlantTrap::Attacking)
      .Method("ApeEscaped", &PlantTrap::ApeEscaped)
      .Method("ResetNow", &PlantTrap::ResetNow)
      .Method("EatApe", &PlantTrap::EatApe)
      .Method("EnableColliders", &PlantTrap::EnableColliders)
      .Method("DisableColliders", &PlantTrap::DisableColliders)
      .Method("AttackEnded", &PlantTrap::AttackEnded)
      .Method("StruggleEnded", &PlantTrap::StruggleEnded)
      .Method("ReturnToIdle", &PlantTrap::ReturnToIdle);
}

// The victim is stored first because AttackEnded and StruggleEnded read it later. An Ape is told
// it is trapped only if it is high enough: with the plant at y 5, an Ape at 4 gets the message and
// one at 3.9 does not.
void PlantTrap::Attacking(eng::ObjectRef object) {
  attackedObject = object;
  NameJaws(kBiting);
  status = EnemyStatus::attacking;
  eng::CrossFade(myAnim.Get(), "attack", kAttackFade);
  if (eng::SceneObject* o = object.Get();
      o && o->GetName() == kApe && o->GetTransform().Position().y >= GetTransform().Position().y - kCatchBelow) {
    o->SendMessage(kTrappedByPlant, eng::ObjectRef(&Object()));
  }
  eng::Voice(myAudio.Get(), biteSound, kPitchLow, kPitchHigh);
}

void PlantTrap::AttackEnded() {
  // EatApe may have taken over while the attack clip was still running, and its state must not be
  // overwritten here.
  if (status == EnemyStatus::eating) return;
  const eng::SceneObject* bitten = attackedObject.Get();
  if (bitten && bitten->GetName() == kApe) {
    status = EnemyStatus::struggling;
    eng::Play(myAnim.Get(), "struggle");
  } else {
    status = EnemyStatus::idle;
    NameJaws(kArmed);
    eng::Play(myAnim.Get(), "postAttack");
  }
}

void PlantTrap::StruggleEnded() {
  const eng::SceneObject* ape = attackedObject.Get();
  // Returning leaves status and jaw names as they are, so the plant stays unarmed while it holds
  // the Ape. An Ape that no longer exists counts as gone and releases the plant.
  if (ape && std::fabs(ape->GetTransform().Position().x - GetTransform().Position().x) <= kHoldRange) return;
  status = EnemyStatus::idle;
  NameJaws(kArmed);
  eng::Play(myAnim.Get(), "postAttack");
}

// Only the clip changes here; status and jaw names stay until another method, such as
// ReturnToIdle, resets them.
void PlantTrap::ApeEscaped() { eng::Play(myAnim.Get(), "escape"); }

void PlantTrap::EatApe() {
  status = EnemyStatus::eating;
  eng::CrossFade(myAnim.Get(), "eatApe", kEatFade);
  eng::Voice(myAudio.Get(), eatApeSound, kPitchLow, kPitchHigh);
}

void PlantTrap::ReturnToIdle() {
  status = EnemyStatus::idle;
  NameJaws(kArmed);
  eng::CrossFade(myAnim.Get(), "idle", kIdleFade);
}

// The reset position is not used, since the plant stays where it is.
void PlantTrap::ResetNow(eng::ObjectRef) { ReturnToIdle(); }

void PlantTrap::EnableColliders() {
  for (const auto& jaw : plantColliders) {
    if (eng::SceneObject* o = jaw.Get()) o->SetActive(true);
  }
}

void PlantTrap::DisableColliders() {
  for (const auto& jaw : plantColliders) {
    if (eng::SceneObject* o = jaw.Get()) o->SetActive(false);
  }
}

void PlantTrap::NameJaws(const char* name) {
  for (const auto& jaw : plantColliders) {
    if (eng::SceneObject* o = jaw.Get()) o->SetName(name);
  }
}

}  // namespace fk
