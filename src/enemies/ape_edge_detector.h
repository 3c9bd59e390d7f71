#pragma once
// A child of the Ape whose trigger touches the edge markers: each contact runs the Ape's edge
// decision; while the Ape runs, a ground ray a little behind it turns it back at the end of its
// platform or before lava.

#include "platform/core/component.h"
#include "platform/physics/physics.h"

namespace fk {

class Ape;

class ApeEdgeDetector : public eng::Component {
  FK_COMPONENT(ApeEdgeDetector)
 public:
  static constexpr int kGroundMask = 256;  // layer 8

  eng::Ref<Ape> apeScript;
  int layerMask = kGroundMask;
  eng::RaycastHit hitDown;

  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

// On each of the Ape's contact colliders: passes contacts to the Ape.
class ApeColliders : public eng::Component {
  FK_COMPONENT(ApeColliders)
 public:
  eng::Ref<Ape> apeScript;
  bool thorneCatcher = false;  // this collider feels thorn vines

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;
};

// The wake-up trigger: the player entering it wakes its Ape, once.
class WakeUpApe : public eng::Component {
  FK_COMPONENT(WakeUpApe)
 public:
  eng::Ref<Ape> ape;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk

namespace fk {

// On the Ape's body, beside its animator: the animation events reach the Ape through it.
class ApeAnimationEvents : public eng::Component {
  FK_COMPONENT(ApeAnimationEvents)
 public:
  eng::Ref<Ape> apeScript;

  void DoneResting();
  void EatenByPlant();
  void WeAreStuck();
  void CheckWPContact();
  void ClimbUpAccelerateLanding();
  void PlayBeatChestSound();
  void PlayFistSmashSound();
  void PlayGrowlSound();
  void PlayStepOnVine();
  void AttackingPlayer();
  void MonitorAttacingPlayer();
};

}  // namespace fk
