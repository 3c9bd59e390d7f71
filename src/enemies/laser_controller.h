#pragma once
// The SpaceCat's laser: shown, the beam grows to 18 units in 0.8 s while its tip shrinks from
// 0.6 s to 1.4 s, then the laser object switches itself off. LaserShot, on the beam's trigger,
// hits the player once and stops at platforms and lava.

#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace fk {

class LaserController : public eng::Component {
  FK_COMPONENT(LaserController)
 public:
  eng::ObjectRef laser, laserBase, laserTip;

  void TurnOff();
  void OnEnable() override;
};

class LaserShot : public eng::Component {
  FK_COMPONENT(LaserShot)
 public:
  eng::ObjectRef myController;  // hidden on a hit

  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerStay(eng::Collider& other) override;
};

// The bonus rooms' cat: walks back and forth and presses what it meets.
class SpaceCatBonusRoom : public eng::Component {
  FK_COMPONENT(SpaceCatBonusRoom)
 public:
  eng::ObjectRef myController;
  float runSpeed = 0, animSpeed = 1;  // units per physics step, and a factor of it
  int direction = 1;                  // -1 walks left, +1 right; turns at a platform edge
  eng::Ref<eng::Animator> myAnim;

  void DonePressingButton() {}
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
