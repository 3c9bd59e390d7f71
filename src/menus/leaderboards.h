/*
 * Declares a plain data component that pairs label lists for rank, name and score with value lists
 * of the same three kinds.
 */
#pragma once
// The leaderboard page of other builds: its values only; nothing drives it here.

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

// Forward declarations are enough because the class only holds Ref handles to these types.
class MainMenu;
class Controllers;

class Leaderboards : public eng::Component {
  FK_COMPONENT(Leaderboards)

 public:
  // Values run from 0 to 3, so inserting a mode before Achievements would renumber those after it.
  enum class BoardModes { EasyLeaderboard = 0, NormalLeaderboard, HardLeaderboard, Achievements };

  BoardModes boardMode = BoardModes::EasyLeaderboard;
  eng::ObjectRef leaderboardGroup, achievementsGroup;
  eng::Ref<eng::HudLabel> leaderboardTitle;
  std::vector<eng::Ref<eng::HudLabel>> playerRankText, playerNameText, playerScoreText;
  eng::Ref<MainMenu> mainMenuScript;
  std::vector<int> rankValue;
  std::vector<std::string> nameValue;
  std::vector<int> scoreValue;
  std::string searchType = "top";
  int buttonPosition = 1;
  std::vector<eng::ObjectRef> buttonHighlights;
  eng::Ref<Controllers> controllers;
  bool joystickActive = false;
};

}  // namespace fk
