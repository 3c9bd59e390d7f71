/*
 * Makes a fixed set of inactive reward copies once and then hands them out in rotation, so a
 * request moves and wakes existing objects instead of creating new ones. OnCreate fills the pool
 * that GenerateRewards draws on; without a template the pool stays empty and requests do nothing.
 */
#include "level_objects/reward_pool_controller.h"

#include "platform/core/log.h"

namespace fk {

namespace {
constexpr float kRewardOffsetPerDirection = 2;
const eng::Name kStartBounce("StartBounce");
}  // namespace

void RewardPoolController::Describe(eng::ClassBuilder<RewardPoolController>& c) {
  c.Field("rewardPrefab", &RewardPoolController::rewardPrefab);
}

void RewardPoolController::OnCreate() {
  rewardObjectPool.clear();
  const eng::SceneObject* prefab = rewardPrefab.Get();
  if (prefab == nullptr) {
    eng::Log::Error(Object().GetName() + ": RewardPoolController has no rewardPrefab");
    return;
  }
  for (int i = 0; i < kPoolSize; ++i) {
    eng::SceneObject* copy = eng::Instantiate(prefab, &Object());
    // A taken reward is counted by its name ("gemYellow"), so the copies keep the template's.
    copy->SetName(prefab->GetName());
    copy->SetActive(false);
    rewardObjectPool.push_back(copy);
  }
}

void RewardPoolController::GenerateRewards(RewardInfo rewardInfo) {
  if (rewardObjectPool.empty()) return;
  const int count = static_cast<int>(rewardObjectPool.size());
  const eng::Vector3 position{rewardInfo.x + kRewardOffsetPerDirection * rewardInfo.w, rewardInfo.y, 0};
  // The quantity is a float and a fraction rounds up: z = 2.5 gives three rewards, z = 0 none.
  for (int i = 0; static_cast<float>(i) < rewardInfo.z; ++i) {
    // Starting at -1 makes copy 0 the first one used; after copy 29 the index wraps to 0.
    currentPrefab = (currentPrefab + 1) % count;
    eng::SceneObject* reward = rewardObjectPool[static_cast<size_t>(currentPrefab)].Get();
    if (reward == nullptr) continue;
    reward->GetTransform().SetPosition(position);
    reward->SetActive(true);
    reward->SendMessage(kStartBounce, rewardInfo.w);
  }
}

}  // namespace fk
