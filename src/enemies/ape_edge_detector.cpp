// The Ape's helpers: the edge detector, its contact colliders and its wake-up trigger.
#include "enemies/ape_edge_detector.h"

#include "common/object_names.h"
#include "common/tags.h"
#include "enemies/ape.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace fk {

namespace {
// The ray's start is shifted back so that ground is tested under the body side of the detector,
// and a hit must lie within kRayLength units of that start.
constexpr float kRayBehind = 1.5f;  // the ray starts this far back from the detector
constexpr float kRayLength = 5;
constexpr std::string_view kPlantTrapName = "plantTrap";
}  // namespace

// ---- ApeEdgeDetector -------------------------------------------------------------------------

void ApeEdgeDetector::Describe(eng::ClassBuilder<ApeEdgeDetector>& c) {
  c.Field("apeScript", &ApeEdgeDetector::apeScript);
}

// Tests the ground only while the Ape is running, so a climb, jump or walk across, whose status is
// jumping, is not turned round in mid-air.
void ApeEdgeDetector::OnPhysicsStep() {
  Ape* ape = apeScript.Get();
  if (ape == nullptr || ape->status != Ape::EnemyStatus::running) return;
  // The mask is written again at each running step, so a value put in the field from elsewhere
  // does not last.
  layerMask = kGroundMask;
  // With the detector at x 10, the ray starts at 8.5 when direction is 1 and at 11.5 when it is
  // -1.
  const eng::Vector3 from = GetTransform().Position() - eng::Vector3(kRayBehind * static_cast<float>(ape->direction), 0, 0);
  const eng::Vector3 down = GetTransform().TransformDirection({0, -1, 0});
  hitDown = eng::Physics::Raycast(from.XY(), down.XY(), kRayLength, static_cast<uint32_t>(layerMask));
  // A miss must be tested first, because hitDown has a collider to read only after a hit. As the
  // ray trails the detector by 1.5 units, the turn comes when the trailing point, not the
  // detector, has left the ground.
  if (!hitDown || hitDown.collider->Object().CompareTag(tags::kLava)) ape->TurnAround();
}

void ApeEdgeDetector::OnTriggerEnter(eng::Collider& other) {
  Ape* ape = apeScript.Get();
  if (ape == nullptr) return;
  // Set before the decision runs; DoneLooking reads it later to choose whether it passes the
  // marker's collider on.
  ape->onEdge = true;
  ape->UpdateCurrentWP(&other);
}

// ---- ApeColliders ------------------------------------------------------------------------------

void ApeColliders::Describe(eng::ClassBuilder<ApeColliders>& c) {
  c.Field("apeScript", &ApeColliders::apeScript).Field("thorneCatcher", &ApeColliders::thorneCatcher);
}

void ApeColliders::OnTriggerEnter(eng::Collider& other) {
  Ape* ape = apeScript.Get();
  if (ape == nullptr) return;
  // Both conditions must hold: a vine touching a collider without thorneCatcher is passed to
  // ContactMade like other contacts.
  if (other.Object().CompareTag(tags::kLavaFlow) && thorneCatcher) {
    ape->inThornes = true;
    ape->currentVine = &other.Object();
  } else {
    ape->ContactMade(other);
  }
}

void ApeColliders::OnTriggerStay(eng::Collider& other) {
  Ape* ape = apeScript.Get();
  if (ape == nullptr) return;
  // A plant trap is reported again for as long as it is touched, not just on entry. The vine test
  // below is separate, so one contact can satisfy both.
  if (other.Object().GetName() == kPlantTrapName) ape->ContactMade(other);
  if (other.Object().CompareTag(tags::kLavaFlow) && thorneCatcher) {
    ape->inThornes = true;
    ape->currentVine = &other.Object();
    // The flag and the vine are already stored here, and entry alone does not make this call.
    ape->HittingVines();
  }
}

void ApeColliders::OnTriggerExit(eng::Collider& other) {
  Ape* ape = apeScript.Get();
  if (ape == nullptr) return;
  if (other.Object().CompareTag(tags::kLavaFlow) && thorneCatcher) {
    // currentVine keeps the last vine. If two vines overlap and one is left, the flag drops until
    // the next stay message from the other sets it again.
    ape->inThornes = false;
  } else {
    ape->ContactEnded(other);
  }
}

// ---- WakeUpApe -----------------------------------------------------------------------------------

void WakeUpApe::Describe(eng::ClassBuilder<WakeUpApe>& c) { c.Field("ape", &WakeUpApe::ape); }

void WakeUpApe::OnTriggerEnter(eng::Collider& other) {
  if (other.Object().GetName() != names::kPlayer) return;
  if (Ape* a = ape.Get()) a->WakeUp();
  // Switching the trigger's object off is what makes the wake-up happen once; it is done even if
  // the Ape reference is empty.
  Object().SetActive(false);
}

}  // namespace fk

namespace fk {

// ---- ApeAnimationEvents --------------------------------------------------------------------------

void ApeAnimationEvents::Describe(eng::ClassBuilder<ApeAnimationEvents>& c) {
  // The strings are the names the methods are registered under, so a rename must keep them in step
  // with whatever calls by name.
  c.Field("apeScript", &ApeAnimationEvents::apeScript)
      .Method("DoneResting", &ApeAnimationEvents::DoneResting)
      .Method("EatenByPlant", &ApeAnimationEvents::EatenByPlant)
      .Method("WeAreStuck", &ApeAnimationEvents::WeAreStuck)
      .Method("CheckWPContact", &ApeAnimationEvents::CheckWPContact)
      .Method("ClimbUpAccelerateLanding", &ApeAnimationEvents::ClimbUpAccelerateLanding)
      .Method("PlayBeatChestSound", &ApeAnimationEvents::PlayBeatChestSound)
      .Method("PlayFistSmashSound", &ApeAnimationEvents::PlayFistSmashSound)
      .Method("PlayGrowlSound", &ApeAnimationEvents::PlayGrowlSound)
      .Method("PlayStepOnVine", &ApeAnimationEvents::PlayStepOnVine)
      .Method("AttackingPlayer", &ApeAnimationEvents::AttackingPlayer)
      .Method("MonitorAttacingPlayer", &ApeAnimationEvents::MonitorAttacingPlayer);
}

void ApeAnimationEvents::DoneResting() {
  // The reference is resolved at each event, so an event that arrives without an Ape is dropped.
  if (Ape* ape = apeScript.Get()) ape->DoneResting();
}
void ApeAnimationEvents::EatenByPlant() {
  if (Ape* ape = apeScript.Get()) ape->EatenByPlant();
}
void ApeAnimationEvents::WeAreStuck() {
  if (Ape* ape = apeScript.Get()) ape->WeAreStuck();
}
void ApeAnimationEvents::CheckWPContact() {
  // CheckWPContact is a routine, so it is started on the Ape, which then runs it instead of this
  // component. The two player attack events below do the same.
  if (Ape* ape = apeScript.Get()) ape->StartRoutine(ape->CheckWPContact());
}
void ApeAnimationEvents::ClimbUpAccelerateLanding() {
  if (Ape* ape = apeScript.Get()) ape->ClimbUpAccelerateLanding();
}
void ApeAnimationEvents::PlayBeatChestSound() {
  if (Ape* ape = apeScript.Get()) ape->PlayBeatChestSound();
}
void ApeAnimationEvents::PlayFistSmashSound() {
  if (Ape* ape = apeScript.Get()) ape->PlayFistSmashSound();
}
void ApeAnimationEvents::PlayGrowlSound() {
  if (Ape* ape = apeScript.Get()) ape->PlayGrowlSound();
}
void ApeAnimationEvents::PlayStepOnVine() {
  if (Ape* ape = apeScript.Get()) ape->PlayStepOnVine();
}
void ApeAnimationEvents::AttackingPlayer() {
  if (Ape* ape = apeScript.Get()) ape->StartRoutine(ape->AttackingPlayer());
}
void ApeAnimationEvents::MonitorAttacingPlayer() {
  if (Ape* ape = apeScript.Get()) ape->StartRoutine(ape->MonitorAttacingPlayer());
}

}  // namespace fk
