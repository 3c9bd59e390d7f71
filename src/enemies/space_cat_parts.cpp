/*
 * Small components turn physics contacts and animation events into calls on one SpaceCat. Each
 * resolves its reference to the cat at the moment of use and skips the call when it is null, so
 * the cat may be missing. The cat holds the behaviour; the only lasting state here is the edge
 * detector's last ray result and turn time.
 */
#include "enemies/space_cat_parts.h"

#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/space_cat.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace fk {

namespace {
// Measured against the walking direction: with the detector at x = 10, the ray starts at 8.5 for
// direction 1 and at 11.5 for direction -1.
constexpr float kRayBehind = 1.5f;
constexpr float kRayLength = 5;
constexpr float kTurnPause = 2;
// Bits 8 and 18 of the layer mask. Lava must lie on one of these layers, or the ray passes through
// it and the tag test never sees it.
const uint32_t kGroundAndHazards = (1u << 8) | (1u << 18);
}  // namespace

// ---- SpaceCatEdgeDetector -----------------------------------------------------------------

void SpaceCatEdgeDetector::Describe(eng::ClassBuilder<SpaceCatEdgeDetector>& c) {
  c.Field("catScript", &SpaceCatEdgeDetector::catScript);
}

void SpaceCatEdgeDetector::OnPhysicsStep() {
  SpaceCat* cat = catScript.Get();
  // In any other status no ray is cast and hitDown keeps its previous result.
  if (cat == nullptr || cat->status != SpaceCat::EnemyStatus::walking) return;
  const eng::Vector3 from = GetTransform().Position() - eng::Vector3(kRayBehind * static_cast<float>(cat->direction), 0, 0);
  const eng::Vector3 down = GetTransform().TransformDirection({0, -1, 0});
  hitDown = eng::Physics::Raycast(from.XY(), down.XY(), kRayLength, kGroundAndHazards);
  const float now = static_cast<float>(eng::Engine::Current().GameTime());
  // The collider is read only after a hit, since a miss has none. lastTurnAround holds the end of
  // the pause, not the turn itself: a turn at time 10 stores 12, and the next needs a time above
  // 12. Without the pause, a ray still over the gap would turn the cat again on the next step.
  if ((!hitDown || hitDown.collider->Object().CompareTag(tags::kLava)) && now > lastTurnAround) {
    lastTurnAround = now + kTurnPause;
    eng::Log::Info("Turning around now");
    cat->TurnAround();
  }
}

void SpaceCatEdgeDetector::OnTriggerEnter(eng::Collider& other) {
  SpaceCat* cat = catScript.Get();
  if (cat == nullptr) return;
  cat->onEdge = true;
  cat->UpdateCurrentWP(&other);
}

// ---- SpaceCatProtector, WakeUpCat, ShootingTrigger -----------------------------------------------

void SpaceCatProtector::Describe(eng::ClassBuilder<SpaceCatProtector>& c) {
  c.Field("catScript", &SpaceCatProtector::catScript);
}

void SpaceCatProtector::OnTriggerEnter(eng::Collider& other) {
  if (!other.Object().CompareTag(tags::kLava)) return;
  // This turn checks neither the cat's status nor the edge detector's pause.
  if (SpaceCat* cat = catScript.Get()) cat->TurnAround();
}

void WakeUpCat::Describe(eng::ClassBuilder<WakeUpCat>& c) { c.Field("cat", &WakeUpCat::cat); }

void WakeUpCat::OnTriggerEnter(eng::Collider& other) {
  if (other.Object().GetName() != names::kPlayer) return;
  if (SpaceCat* c = cat.Get()) c->StopResting();
  // Deactivating the object makes this a one-shot trigger, even when no cat was there to wake.
  Object().SetActive(false);
}

void ShootingTrigger::Describe(eng::ClassBuilder<ShootingTrigger>& c) {
  c.Field("catScript", &ShootingTrigger::catScript);
}

void ShootingTrigger::OnTriggerEnter(eng::Collider& other) {
  if (!other.Object().CompareTag(tags::kPlayer)) return;
  if (SpaceCat* cat = catScript.Get()) cat->PlayerInRange();
}

void ShootingTrigger::OnTriggerExit(eng::Collider& other) {
  if (!other.Object().CompareTag(tags::kPlayer)) return;
  if (SpaceCat* cat = catScript.Get()) cat->PlayerOutOfRange();
}

// ---- SpaceCatAnimationEvents -----------------------------------------------------------------------

void SpaceCatAnimationEvents::Describe(eng::ClassBuilder<SpaceCatAnimationEvents>& c) {
  c.Field("catScript", &SpaceCatAnimationEvents::catScript)
      .Method("DoneAttacking", &SpaceCatAnimationEvents::DoneAttacking)
      .Method("FireLaser", &SpaceCatAnimationEvents::FireLaser)
      .Method("DoneShooting", &SpaceCatAnimationEvents::DoneShooting)
      .Method("DonePressingButton", &SpaceCatAnimationEvents::DonePressingButton)
      .Method("PlayFootstepSound", &SpaceCatAnimationEvents::PlayFootstepSound)
      .Method("WakeUp", &SpaceCatAnimationEvents::WakeUp);
}

void SpaceCatAnimationEvents::DoneAttacking() {
  if (SpaceCat* cat = catScript.Get()) cat->DoneAttacking();
}
void SpaceCatAnimationEvents::FireLaser() {
  if (SpaceCat* cat = catScript.Get()) cat->FireLaser();
}
void SpaceCatAnimationEvents::DoneShooting() {
  if (SpaceCat* cat = catScript.Get()) cat->DoneShooting();
}
void SpaceCatAnimationEvents::DonePressingButton() {
  if (SpaceCat* cat = catScript.Get()) cat->DonePressingButton();
}
void SpaceCatAnimationEvents::PlayFootstepSound() {
  if (SpaceCat* cat = catScript.Get()) cat->PlayFootstepSound();
}
void SpaceCatAnimationEvents::WakeUp() {
  if (SpaceCat* cat = catScript.Get()) cat->WakeUp();
}

}  // namespace fk
