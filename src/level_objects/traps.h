#pragma once
// Small moving level pieces: a timed trap that warns, springs out and retracts; the prototype's
// trap trigger that lets a resting trap fall; a platform moving up and down; and the platform
// edge record the level manager keeps.

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace fk {

class TriggerTrapController : public eng::Component {
 public:
  eng::ObjectRef triggerWarning;  // shakes first
  eng::ObjectRef triggerObject;   // springs out: its y scale goes from 0 to 1
  eng::Vector3 triggerDuration{1, 0.5f, 0.5f};  // warning, spring-out, retract (seconds)
  bool triggerActive = false;

  void TriggerTrapNow();
  void HideTigger();
  void TriggerHidden();

  FK_COMPONENT(TriggerTrapController)
};

class TrapTrigger : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> myTrapRB;

  void ActivateTrigger();

  FK_COMPONENT(TrapTrigger)
};

class Platform : public eng::Component {
 public:
  eng::Vector2 platformRange;  // x the lowest, y the highest local y
  int direction = 1;           // +1 up, -1 down

  void OnPhysicsStep() override;

  FK_COMPONENT(Platform)
};

class PlatformEdge : public eng::Component {
 public:
  int edgeType = 0;  // -1 left edge, 0 middle, 1 right edge of a platform
  eng::Ref<PlatformEdge> edgeLeft, edgeRight, edgeAbove, edgeBelow;

  FK_COMPONENT(PlatformEdge)
};

}  // namespace fk
