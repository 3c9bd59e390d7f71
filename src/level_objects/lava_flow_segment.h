#pragma once
// On each piece of a lava spout's column: its hurting collider, switched off below a blocker
// (a collider whose object is named "disableLavaCollider").

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace fk {

class LavaFlowSegment : public eng::Component {
 public:
  eng::Ref<eng::Collider> myCollider;

  void EnableCollider();

  void OnEnable() override;
  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(LavaFlowSegment)
};

}  // namespace fk
