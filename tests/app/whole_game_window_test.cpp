// The two whole-game plays in a real window under a private Xvfb display, photographed at their
// moments: the touch pads in play, a death's lose menu, the pause menu, the final boss's
// countdown and the winner screen. With FK_SCREENSHOT_DIR set the pictures are kept there
// (scripts/screenshots.sh); otherwise they go to a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/backend/sdl/sdl_runner.h"
#include "platform/backend/sdl/xvfb_display.h"
#include "platform/system/settings.h"
#include "whole_game_play.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;

class WholeGameWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    bool missing = false;
    const std::string error = xvfb.Start(kWidth, kHeight, missing);
    if (missing) GTEST_SKIP() << "windowed tests skipped: " << error;
    ASSERT_EQ(error, "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    eng::SdlRunnerOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.pace = false;
    options.sound = false;
    options.dataFolder = game.game.folder.Path();
    options.settings = eng::Settings();  // as the game opens its window: the window's system services
    runner = std::make_unique<eng::SdlRunner>(game.engine, options);
    ASSERT_EQ(runner->Open(), "");
    game.UsePad();
    const char* kept = std::getenv("FK_SCREENSHOT_DIR");
    folder = kept != nullptr && *kept != '\0' ? fs::path(kept) : game.game.folder.Path() / "shots";
    fs::create_directories(folder);
    game.photograph = [this](const std::string& name) {
      const fs::path file = folder / (name + ".png");
      EXPECT_EQ(runner->SaveScreenshot(file), "") << name;
      EXPECT_GT(fs::exists(file) ? fs::file_size(file) : 0, 10000u) << name << ": an empty picture";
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
