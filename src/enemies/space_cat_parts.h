#pragma once
// The SpaceCat's helper triggers: the edge detector ahead of it, the lava protector, the wake-up
// trigger, the shooting trigger, and the relay of its body's animation events.

#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace fk {

class SpaceCat;

class SpaceCatEdgeDetector : public eng::Component {
  FK_COMPONENT(SpaceCatEdgeDetector)
 public:
  eng::Ref<SpaceCat> catScript;
  eng::RaycastHit hitDown;
  float lastTurnAround = 0;  // no turn before this time

  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

class SpaceCatProtector : public eng::Component {
  FK_COMPONENT(SpaceCatProtector)
 public:
  eng::Ref<SpaceCat> catScript;

  void OnTriggerEnter(eng::Collider& other) override;
};

class WakeUpCat : public eng::Component {
  FK_COMPONENT(WakeUpCat)
 public:
  eng::Ref<SpaceCat> cat;

  void OnTriggerEnter(eng::Collider& other) override;
};

class ShootingTrigger : public eng::Component {
  FK_COMPONENT(ShootingTrigger)
 public:
  eng::Ref<SpaceCat> catScript;

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};

// On the cat's body, beside its animator.
class SpaceCatAnimationEvents : public eng::Component {
  FK_COMPONENT(SpaceCatAnimationEvents)
 public:
  eng::Ref<SpaceCat> catScript;

  void DoneAttacking();
  void FireLaser();
  void DoneShooting();
  void DonePressingButton();
  void PlayFootstepSound();
  void WakeUp();
};

}  // namespace fk
