// The two whole-game plays in a real window under a private Xvfb display, photographed at their
// moments: the touch pads in play, a death's lose menu, the pause menu, the final boss's
// countdown and the winner screen. With FK_SCREENSHOT_DIR set the pictures are kept there
// (scripts/screenshots.sh); otherwise they go to a temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/backend/sdl/game_window.h"
#include "whole_game_play.h"

namespace {

namespace fs = std::filesystem;

class WholeGameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = fktest::StartWindowDisplay(xvfb, missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    eng::SdlRunnerOptions options = fktest::GameWindowOptions(game.game.folder.Path());
    runner = std::make_unique<eng::SdlRunner>(game.engine, options);
    ASSERT_EQ(runner->Open(), "");
    game.UsePad();
    folder = fktest::PictureFolder(game.game.folder.Path() / "shots");
    game.photograph = [this](const std::string& name) {
      fktest::Photograph(*runner, folder, name);
      taken.insert(name);
    };
  }
  void TearDown() override {
    game.photograph = nullptr;
    runner.reset();
  }

  eng::testing::XvfbDisplay xvfb;
  fktest::WholeGame game;
  std::unique_ptr<eng::SdlRunner> runner;
  fs::path folder;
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
