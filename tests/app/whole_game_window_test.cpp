// The two whole-game plays in a real window under a private Xvfb display, photographed at their
// moments: the touch pads in play, a death's lose menu, the pause menu, the final boss's
// countdown and the winner screen. With FK_SCREENSHOT_DIR set the pictures are kept there
// (scripts/screenshots.sh); otherwise they go to a temporary folder.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backend/sdl/game_window.h"
#include "whole_game_play.h"

namespace {

class WholeGameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = window.Open(game.engine, game.game.folder.Path(), missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    game.UsePad();
    game.photograph = [this](const std::string& name) {
      window.Photograph(name);
      taken.insert(name);
    };
  }
  void TearDown() override {
    game.photograph = nullptr;
    window.Close();
  }

  fktest::WholeGame game;
  fktest::GameWindow window;
  std::set<std::string> taken;
};

TEST_F(WholeGameWindow, APlayToTheWinnerScreenShowsTheFinalBossCountdownAndTheWinnerScreen) {
  fktest::PlayToTheWinnerScreen(game, fktest::Mode{"normal", 1, 6000});
  EXPECT_EQ(taken, (std::set<std::string>{"final_boss", "winner"}));
}

TEST_F(WholeGameWindow, ADeathShowsTheTouchPadsTheLoseMenuAndThePauseMenu) {
  fktest::DieRetryAndQuit(game);
  EXPECT_EQ(taken, (std::set<std::string>{"touch_pads", "lose_menu", "pause_menu"}));
}

}  // namespace
