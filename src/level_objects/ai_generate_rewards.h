#pragma once
// On a shooting enemy: asks the reward pool for its rewards when the enemy is squished.

#include "platform/core/engine.h"

namespace fk {

class RewardPoolController;

class AIGenerateRewards : public eng::Component {
 public:
  // ---- fields as the scene sets them ----
  eng::Ref<RewardPoolController> rewardPoolScript;  // found at creation from "rewardPoolController"
  int RewardQuantity = 3;  // rewards thrown out per squish, >= 0

  // ---- operations ----
  void GenerateRewards(int dir);

  void OnCreate() override;

  FK_COMPONENT(AIGenerateRewards)
};

}  // namespace fk
