#pragma once
// The pool of 30 reward copies that squished shooting enemies take their rewards from
// (the scene object "rewardPoolController"). Copies are used in turn and never destroyed.

#include <vector>

#include "platform/core/engine.h"

namespace fk {

// x, y: position; z: quantity; w: ejection direction.
struct RewardInfo {
  float x = 0, y = 0, z = 0, w = 0;
};

class RewardPoolController : public eng::Component {
 public:
  static constexpr int kPoolSize = 30;

  // ---- fields as the scene sets them ----
  eng::ObjectRef rewardPrefab;  // template of one reward

  // ---- state ----
  std::vector<eng::ObjectRef> rewardObjectPool;
  int currentPrefab = -1;  // index of the copy used last

  // ---- operations ----
  // Places z copies at (x + 2 w, y, 0), activates them and sends each "StartBounce"(w).
  void GenerateRewards(RewardInfo rewardInfo);

  void OnCreate() override;

  FK_COMPONENT(RewardPoolController)
};

}  // namespace fk
