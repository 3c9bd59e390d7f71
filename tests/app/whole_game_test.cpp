// The whole game on the executable's own set-up (fktest::Game), from its first scene: the logo,
// the intro, the title menu, a new game in each mode, every world level and boss level through
// the progress menu, the story scenes, the final boss and the winner screen. Input goes through
// the engine's input layer; the only help the test gives is to carry the Fuzzlet to the top of
// a level (or to the boss computer): every scene change, store write, score and menu on the way
// is the game's own. A second run dies, retries from the lose menu and quits from the pause menu.

#include <gtest/gtest.h>

#include <string>

#include "common/whole_game.h"
#include "platform/core/log.h"
#include "whole_game_play.h"

namespace {

class EveryMode : public ::testing::TestWithParam<fktest::Mode> {};

TEST_P(EveryMode, PlaysFromTheLogoThroughEveryLevelToTheWinnerScreen) {
  fktest::WholeGame game;
  eng::LogCapture log;
  fktest::PlayToTheWinnerScreen(game, GetParam());
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Shipped, EveryMode,
                         ::testing::Values(fktest::Mode{"easy", 0, 3000}, fktest::Mode{"normal", 1, 6000},
                                           fktest::Mode{"hard", 2, 9000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LoseAndPause, ADeathRetriesFromTheLoseMenuAndThePauseMenuQuitsToTheTitle) {
  fktest::WholeGame game;
  eng::LogCapture log;
  fktest::DieRetryAndQuit(game);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// A world's first level: walking right (hopping up the entry ledge where it is in the way) ends at
// the tutorial sign by the start room's wall, which opens the world's tutorial.
TEST(TutorialSign, TheFirstLevelOfEachWorldLeadsIntoItsTutorial) {
  struct Case {
    const char* scene;
    int code;
    const char* tutorial;
  };
  for (const Case& c : {Case{"03 underground", 11, "07_tutorialUnderground"}, Case{"04 canyon", 21, "08_tutorialCanyon"},
                        Case{"05 jungle", 31, "09_tutorialJungle"}, Case{"06 spaceship", 41, "10_tutorialSpaceship"}}) {
    SCOPED_TRACE(c.scene);
    fktest::Game game;
    game.Load(c.scene, c.code);
    game.Script("1: axis Axis01 1\n40: down JoystickButton0\n50: up JoystickButton0\n"
                "120: down JoystickButton0\n130: up JoystickButton0\n");
    for (int i = 0; i < 400 && game.engine.ActiveSceneName() != c.tutorial; ++i) game.engine.RunFrame();
    EXPECT_EQ(game.engine.ActiveSceneName(), c.tutorial);
  }
}

}  // namespace
