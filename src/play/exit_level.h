#pragma once
// The top piece's exit trigger: whatever enters it ends the level through the segment's
// LevelManager (a boss level's exit also completes the level first).

#include "platform/core/engine.h"
#include "play/level_manager.h"

namespace fk {

class ExitLevel : public eng::Component {
 public:
  eng::Ref<LevelManager> lm;
  bool bossLevel = false;

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(ExitLevel)
};

}  // namespace fk
