// The canyon, jungle and spaceship tutorial scenes, loaded from the game's assets with every
// service the game runs with.

#include <gtest/gtest.h>

#include <string>

#include "common/whole_game.h"
#include "enemies/sand_worm.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/plant_trap.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "play/tutorial_level.h"

namespace {

// Loads a tutorial scene into a full game, lets it settle for 300 frames, and then drives it by
// moving the player's transform rather than by input. The same test body serves the three rows at
// the bottom, which supply the scene, the hazard to look for and the world expected next. The
// player must rest at this height before it is moved to the exit, whose touch has to bring up the
// row's world.
constexpr float kFloorY = -18;

using fktest::Game;

struct Tutorial {
  const char* scene;
  const char* world;
  const char* hazard;  // the world's own lesson, by object name in the stretch
};

class TutorialScene : public ::testing::TestWithParam<Tutorial> {};

// Whether the world's hazard came up as its component, not just as a name.
bool HazardIsLive(eng::Engine& engine, const std::string& scene) {
  // Searches the whole engine, not just the stretch. A scene name that matches neither test falls
  // through to the electricity check, so a new tutorial row needs its own branch here.
  if (scene == "08_tutorialCanyon") return engine.FindObjectOfType<fk::SandWorm>() != nullptr;
  if (scene == "09_tutorialJungle") return engine.FindObjectOfType<fk::PlantTrap>() != nullptr;
  return engine.FindObjectOfType<fk::ElectricityController>() != nullptr;
}

TEST_P(TutorialScene, RunsCleanStandsOnTheFloorAndItsExitOpensTheWorld) {
  Game game;
  eng::LogCapture log;
  ASSERT_EQ(game.engine.LoadSceneNow(GetParam().scene), "");
  eng::SceneObject* player = game.engine.Find("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(game.engine.Find("tutorial")->GetComponent<fk::TutorialLevel>(), nullptr);
  EXPECT_EQ(game.engine.Find("gameController"), nullptr);
  eng::SceneObject* stretch = game.engine.Find("tutorialStretch");
  ASSERT_NE(stretch, nullptr);
  EXPECT_NE(stretch->FindChild(GetParam().hazard), nullptr);
  EXPECT_TRUE(HazardIsLive(game.engine, GetParam().scene));

  game.engine.RunFrames(300);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  EXPECT_NEAR(player->GetTransform().Position().y, kFloorY, 0.05f) << "stands on the tutorial's floor";

  eng::SceneObject* exit = stretch->FindChild("nextSection");
  ASSERT_NE(exit, nullptr);
  player->GetTransform().SetPosition(exit->GetTransform().Position());
  // Stops on the first frame the world is active, with 200 frames as the limit. The object
  // pointers taken from the tutorial scene are not used after this loop.
  for (int i = 0; i < 200 && game.engine.ActiveSceneName() != GetParam().world; ++i) game.engine.RunFrame();
  EXPECT_EQ(game.engine.ActiveSceneName(), GetParam().world);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Worlds, TutorialScene,
                         ::testing::Values(Tutorial{"08_tutorialCanyon", "04 canyon", "sandworm"},
                                           Tutorial{"09_tutorialJungle", "05 jungle", "plantTrap"},
                                           Tutorial{"10_tutorialSpaceship", "06 spaceship", "electricityBarrier"}),
                         [](const ::testing::TestParamInfo<Tutorial>& p) { return std::string(p.param.scene).substr(3); });

}  // namespace
