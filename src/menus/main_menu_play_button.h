#pragma once
// The walk-in menu level's play trigger: shows the loading text and opens the progress menu.

#include "platform/core/engine.h"

namespace fk {

class MainMenuPlayButton : public eng::Component {
  FK_COMPONENT(MainMenuPlayButton)

 public:
  eng::ObjectRef loadingText;
  bool normalDifficulty = false;

  void LoadNow();

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace fk
