#pragma once
// One animated segment of an electricity barrier's beam, out of step with its neighbours.

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace fk {

class Electricity : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::Ref<eng::Animator> myAnim;
  float animStartPosition = 0;  // normalised start time of the loop
  eng::Ref<eng::Collider> myCollider;  // hurts; tagged "Lava" in scene data

  // ---- operations ----
  void EnableColliders();
  void DisableColliders();

  void OnCreate() override;

  FK_COMPONENT(Electricity)
};

}  // namespace fk
