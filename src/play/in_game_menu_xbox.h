#pragma once
// The console pause menu, for scenes that put it on the pause menu's object instead of
// InGameMenu: restart, quit to the title menu or back to the game, walked with the arrow keys
// or the "Player1_Vertical" axis and chosen with Space or "Player1_Jump". No sounds, and no
// reset of the side missions' in-one-game tasks.

#include <vector>

#include "platform/core/engine.h"

namespace fk {

class GameController;

class InGameMenuXbox : public eng::Component {
 public:
  enum class selections { Restart = 0, QuitToMM = 1, Return = 2 };

  std::vector<eng::ObjectRef> fuzzletIcons;  // one marker per entry
  eng::Ref<GameController> gc;

  selections selection = selections::Restart;
  bool selectionMade = false;
  bool joystickActive = false;

  void OnEnable() override;
  void OnFrame() override;

  FK_COMPONENT(InGameMenuXbox)

 private:
  void Step(int by);
  void ShowMarker();
};

}  // namespace fk
