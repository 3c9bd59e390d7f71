/*
 * Registers the leaderboard page's fields with the engine's class builder under string names, and
 * defines no behaviour of its own.
 */
#include "menus/leaderboards.h"

#include "common/controllers.h"
#include "menus/main_menu.h"

namespace fk {

void Leaderboards::Describe(eng::ClassBuilder<Leaderboards>& c) {
  // The strings are separate from the C++ identifiers, so renaming a member leaves its registered
  // name as it was. joystickActive is not in the list and simply starts false from its
  // initializer.
  c.Field("boardMode", &Leaderboards::boardMode)
      .Field("leaderboardGroup", &Leaderboards::leaderboardGroup)
      .Field("achievementsGroup", &Leaderboards::achievementsGroup)
      .Field("leaderboardTitle", &Leaderboards::leaderboardTitle)
      .Field("playerRankText", &Leaderboards::playerRankText)
      .Field("playerNameText", &Leaderboards::playerNameText)
      .Field("playerScoreText", &Leaderboards::playerScoreText)
      .Field("mainMenuScript", &Leaderboards::mainMenuScript)
      .Field("rankValue", &Leaderboards::rankValue)
      .Field("nameValue", &Leaderboards::nameValue)
      .Field("scoreValue", &Leaderboards::scoreValue)
      .Field("searchType", &Leaderboards::searchType)
      .Field("buttonPosition", &Leaderboards::buttonPosition)
      .Field("buttonHighlights", &Leaderboards::buttonHighlights)
      .Field("controllers", &Leaderboards::controllers);
}

}  // namespace fk
