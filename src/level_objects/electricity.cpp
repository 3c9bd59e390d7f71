/*
 * Starts a beam segment's animation at its own offset on creation and lets callers switch its
 * collider without touching the animation.
 */
#include "level_objects/electricity.h"

namespace fk {

void Electricity::Describe(eng::ClassBuilder<Electricity>& c) {
  c.Field("myAnim", &Electricity::myAnim)
      .Field("animStartPosition", &Electricity::animStartPosition)
      .Field("myCollider", &Electricity::myCollider)
      .Method("EnableColliders", &Electricity::EnableColliders)
      .Method("DisableColliders", &Electricity::DisableColliders);
}

void Electricity::OnCreate() {
  // The offset is a fraction of the loop: 0.5 starts half way through.
  if (eng::Animator* anim = myAnim.Get()) anim->Play("electricity", 0, animStartPosition);
}

void Electricity::EnableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(true);
}

void Electricity::DisableColliders() {
  if (eng::Collider* c = myCollider.Get()) c->SetEnabled(false);
}

}  // namespace fk
