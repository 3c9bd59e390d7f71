#pragma once

#include "platform/core/engine.h"
#include "play/level_manager.h"

namespace fk {

// A trigger that completes the level through its LevelManager, whatever enters it.
class ShowExit : public eng::Component {
 public:
  eng::Ref<LevelManager> lm;

  void OnTriggerEnter(eng::Collider& other) override;

  FK_COMPONENT(ShowExit)
};

}  // namespace fk
