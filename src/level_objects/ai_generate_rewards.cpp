/*
 * Passes an enemy's position, reward count and direction to the reward pool, which is looked up
 * once at creation; without a pool the request does nothing.
 */
#include "level_objects/ai_generate_rewards.h"

#include "common/object_names.h"
#include "level_objects/reward_pool_controller.h"

namespace fk {

void AIGenerateRewards::Describe(eng::ClassBuilder<AIGenerateRewards>& c) {
  c.Field("RewardQuantity", &AIGenerateRewards::RewardQuantity).Method("GenerateRewards", &AIGenerateRewards::GenerateRewards);
}

void AIGenerateRewards::OnCreate() {
  if (eng::SceneObject* pool = eng::Find(names::kRewardPoolController)) {
    rewardPoolScript = pool->GetComponent<RewardPoolController>();
  }
}

void AIGenerateRewards::GenerateRewards(int dir) {
  RewardPoolController* pool = rewardPoolScript.Get();
  if (pool == nullptr) return;
  const eng::Vector3 p = GetTransform().Position();
  // The four values travel as one float vector: an enemy at (2, 5) with quantity 3 and dir 1 sends
  // {2, 5, 3, 1}.
  pool->GenerateRewards({p.x, p.y, static_cast<float>(RewardQuantity), static_cast<float>(dir)});
}

}  // namespace fk
