/*
 * The timed trap runs as a chain of tween callbacks: TriggerTrapNow warns and springs the trap
 * out, HideTigger retracts it, and TriggerHidden deactivates it and clears triggerActive, which
 * blocks a new start until then. The other pieces stand alone: one wakes a resting rigidbody on
 * request, one moves a platform by a fixed step in each physics step, and one only holds links to
 * its neighbours.
 */
#include "level_objects/traps.h"

#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kPlatformStep = 0.05f;  // units per physics step
}  // namespace

void TriggerTrapController::Describe(eng::ClassBuilder<TriggerTrapController>& c) {
  c.Field("triggerWarning", &TriggerTrapController::triggerWarning)
      .Field("triggerObject", &TriggerTrapController::triggerObject)
      .Field("triggerDuration", &TriggerTrapController::triggerDuration)
      .Field("triggerActive", &TriggerTrapController::triggerActive)
      .Method("TriggerTrapNow", &TriggerTrapController::TriggerTrapNow)
      .Method("HideTigger", &TriggerTrapController::HideTigger)
      .Method("TriggerHidden", &TriggerTrapController::TriggerHidden);
}

// With the default durations the warning shakes from 0 to 1 s, the trap springs out until 1.5 s
// and is retracted at 2 s. Calls in between are dropped.
void TriggerTrapController::TriggerTrapNow() {
  if (triggerActive) return;
  eng::SceneObject* trap = triggerObject.Get();
  if (trap == nullptr) {
    eng::Log::Error("TriggerTrapController on '" + Object().GetName() + "': triggerObject is not set");
    return;
  }
  // Set only after the null check, so a missing trap object does not leave the controller blocked.
  triggerActive = true;
  if (eng::SceneObject* warning = triggerWarning.Get()) {
    eng::Tween::ShakePosition(warning, triggerDuration.x, 1, 10, 90, false, true);
  }
  trap->SetActive(true);
  eng::Tween::ScaleY(trap, 1, triggerDuration.y)
      .SetDelay(triggerDuration.x)
      .SetEase(eng::Ease::OutBounce)
      .OnComplete(this, &TriggerTrapController::HideTigger);
}

void TriggerTrapController::HideTigger() {
  eng::SceneObject* trap = triggerObject.Get();
  if (trap == nullptr) {
    // If the trap object has gone, the chain still has to end here, or triggerActive would stay
    // true and refuse later triggers.
    TriggerHidden();
    return;
  }
  eng::Tween::ScaleY(trap, 0, triggerDuration.z).OnComplete(this, &TriggerTrapController::TriggerHidden);
}

void TriggerTrapController::TriggerHidden() {
  if (eng::SceneObject* trap = triggerObject.Get()) trap->SetActive(false);
  triggerActive = false;
}

void TrapTrigger::Describe(eng::ClassBuilder<TrapTrigger>& c) {
  c.Field("myTrapRB", &TrapTrigger::myTrapRB).Method("ActivateTrigger", &TrapTrigger::ActivateTrigger);
}

void TrapTrigger::ActivateTrigger() {
  eng::Log::Info("Activate TRAP");
  if (eng::Rigidbody* rb = myTrapRB.Get()) {
    rb->SetNeverSleep(true);
    rb->WakeUp();
  }
}

void Platform::Describe(eng::ClassBuilder<Platform>& c) {
  c.Field("platformRange", &Platform::platformRange).Field("direction", &Platform::direction);
}

// Direction turns once y reaches or passes a limit: with a range of 0 to 1, the step that arrives
// at 1 sets it to -1 and the next one goes down. The platform must start inside its range, since
// from far outside it would turn on every step.
void Platform::OnPhysicsStep() {
  eng::Vector3 p = GetTransform().LocalPosition();
  p.y += static_cast<float>(direction) * kPlatformStep;
  GetTransform().SetLocalPosition(p);
  if (p.y >= platformRange.y || p.y <= platformRange.x) direction = -direction;
}

void PlatformEdge::Describe(eng::ClassBuilder<PlatformEdge>& c) {
  c.Field("edgeType", &PlatformEdge::edgeType)
      .Field("edgeLeft", &PlatformEdge::edgeLeft)
      .Field("edgeRight", &PlatformEdge::edgeRight)
      .Field("edgeAbove", &PlatformEdge::edgeAbove)
      .Field("edgeBelow", &PlatformEdge::edgeBelow);
}

}  // namespace fk
