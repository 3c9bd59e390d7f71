#pragma once
// A block held above a drop by a blocker. Once the blocker's collider is switched off it waits
// its delay, falls straight down to its landing height (hurting the player and squishing
// enemies on the way) and stays there as a platform.

#include "level_objects/falling_contact.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace fk {

class FallingObject : public eng::Component {
 public:
  enum class ObjectStatus { Loaded = 0, Falling = 1, Idle = 2 };

  // ---- fields as the scene sets them ----
  eng::Ref<eng::Collider> blockerObject;  // released when this collider is disabled or its object switched off
  float fallingDelay = 0;     // seconds from the release to the fall
  float fallingSpeed = 0.2f;  // units per physics step
  float landingPoint = 0;     // the drop distance; at creation the landing height
  int overridePosition = 0;   // 0: push the player away from the object; else this x 3.4 units

  // ---- state ----
  ObjectStatus status = ObjectStatus::Loaded;
  bool falling = false;

  // ---- operations ----
  void StartFalling();

  void OnCreate() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
  void OnTriggerExit(eng::Collider& other) override;

  FK_COMPONENT(FallingObject)

 private:
  void Land();
  bool released_ = false;
  falling::FirstTouch touches_;
};

}  // namespace fk
