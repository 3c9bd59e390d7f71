/*
 * Switches a column piece's collider off when it meets the blocker's trigger, and on again
 * whenever the piece is enabled, so a reused piece starts each fall with it on.
 */
#include "level_objects/lava_flow_segment.h"

namespace fk {

void LavaFlowSegment::Describe(eng::ClassBuilder<LavaFlowSegment>& c) {
  c.Field("myCollider", &LavaFlowSegment::myCollider).Method("EnableCollider", &LavaFlowSegment::EnableCollider);
}

void LavaFlowSegment::OnEnable() { EnableCollider(); }

void LavaFlowSegment::EnableCollider() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(true);
}

void LavaFlowSegment::OnTriggerEnter(eng::Collider& other) {
  if (other.Object().GetName() != "disableLavaCollider") return;
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

}  // namespace fk
