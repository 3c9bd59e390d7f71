#pragma once
// One pool of pickup flashes: each taken item plays the next flash where it was taken.

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/particle_system.h"

namespace fk {

class CollectRewardItem : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  std::vector<eng::ObjectRef> qtcFlashObject;
  std::vector<eng::Ref<eng::ParticleSystem>> qtcParticle;  // one per flash

  // ---- state ----
  int currentQTC = -1;

  // ---- operations ----
  void CollectingQTC(eng::Vector3 flashPosition);

  FK_COMPONENT(CollectRewardItem)
};

}  // namespace fk
