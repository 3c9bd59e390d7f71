/*
 * Moves the next flash of a rotating pool to the pickup's position and plays its particles, if it
 * has any.
 */
#include "level_objects/collect_reward_item.h"

namespace fk {

void CollectRewardItem::Describe(eng::ClassBuilder<CollectRewardItem>& c) {
  c.Field("qtcFlashObject", &CollectRewardItem::qtcFlashObject)
      .Required()
      .Field("qtcParticle", &CollectRewardItem::qtcParticle)
      .Method("CollectingQTC", &CollectRewardItem::CollectingQTC);
}

void CollectRewardItem::CollectingQTC(eng::Vector3 flashPosition) {
  if (qtcFlashObject.empty()) return;
  currentQTC += 1;
  // Starting from -1, three flashes are used in the order 0, 1, 2, 0.
  if (currentQTC >= static_cast<int>(qtcFlashObject.size())) currentQTC = 0;
  const size_t i = static_cast<size_t>(currentQTC);
  if (eng::SceneObject* flash = qtcFlashObject[i].Get()) flash->GetTransform().SetPosition(flashPosition);
  if (i < qtcParticle.size()) {
    if (eng::ParticleSystem* particles = qtcParticle[i].Get()) particles->Play();
  }
}

}  // namespace fk
