// The tutorial scenes, loaded from the game's assets with every service the game runs with.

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

// Height of the Player's transform when it stands on the floor, not of the floor's surface. The
// check allows 0.05 either way, so a rest between -18.05 and -17.95 passes.
constexpr float kFloorY = -18;

using fktest::Game;

struct Tutorial {
  const char* scene;
  const char* world;
  const char* hazard;  // the world's own lesson, by object name in the stretch
};

// Holds no state of its own. Each case builds its Game in the test body, so nothing carries over
// from one scene to the next.
class TutorialScene : public ::testing::TestWithParam<Tutorial> {};

// Whether the world's hazard came up as its component, not just as a name.
bool HazardIsLive(eng::Engine& engine, const std::string& scene) {
  // Scene names are matched exactly and anything else falls through to the electricity check, so a
  // new row in the list below needs its own branch here unless its hazard is the electric one.
  if (scene == "08_tutorialCanyon") return engine.FindObjectOfType<fk::SandWorm>() != nullptr;
  if (scene == "09_tutorialJungle") return engine.FindObjectOfType<fk::PlantTrap>() != nullptr;
  return engine.FindObjectOfType<fk::ElectricityController>() != nullptr;
}

TEST_P(TutorialScene, RunsCleanStandsOnTheFloorAndItsExitOpensTheWorld) {
  Game game;
  // Set up before the load, so the error checks further down cover loading as well as the frames
  // that follow.
  eng::LogCapture log;
  ASSERT_EQ(game.engine.LoadSceneNow(GetParam().scene), "");
  eng::SceneObject* player = game.engine.Find("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_NE(game.engine.Find("tutorial")->GetComponent<fk::TutorialLevel>(), nullptr);
  // Tutorials run without this object, so the frames below also exercise the player and the hazard
  // with no controller to lean on.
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
  // Placed straight on the exit instead of walking there. The move alone changes nothing; the
  // frames run next let the exit notice the player.
  player->GetTransform().SetPosition(exit->GetTransform().Position());
  // Polls because the change of scene takes a number of frames that the test does not fix. If the
  // limit of 200 runs out, the check after the loop reports it. Nothing later uses player or exit,
  // which belong to the scene being left.
  for (int i = 0; i < 200 && game.engine.ActiveSceneName() != GetParam().world; ++i) game.engine.RunFrame();
  EXPECT_EQ(game.engine.ActiveSceneName(), GetParam().world);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The underground tutorial has a test of its own in world_scenes_test.cpp. Dropping three
// characters turns "08_tutorialCanyon" into "tutorialCanyon" for the case name.
INSTANTIATE_TEST_SUITE_P(Worlds, TutorialScene,
                         ::testing::Values(Tutorial{"08_tutorialCanyon", "04 canyon", "sandworm"},
                                           Tutorial{"09_tutorialJungle", "05 jungle", "plantTrap"},
                                           Tutorial{"10_tutorialSpaceship", "06 spaceship", "electricityBarrier"}),
                         [](const ::testing::TestParamInfo<Tutorial>& p) { return std::string(p.param.scene).substr(3); });

// Every tutorial opens with its controls panel up and the Fuzzlet held still; the first jump
// puts the panel away and lets it walk; walking left to the end of the stretch leads back to
// the title menu.
class TutorialStart : public ::testing::TestWithParam<const char*> {};

TEST_P(TutorialStart, ThePanelHoldsTheFuzzletUntilItJumpsAndTheLeftEndLeadsToTheTitle) {
  Game game;
  eng::LogCapture log;
  ASSERT_EQ(game.engine.LoadSceneNow(GetParam()), "");
  game.engine.RunFrames(30);
  eng::SceneObject* panel = game.engine.Find("controlsInfo");
  ASSERT_NE(panel, nullptr) << "shown from the start";
  eng::SceneObject* player = game.engine.Find("Player");
  ASSERT_NE(player, nullptr);
  const float startX = player->GetTransform().Position().x;
  // Frame numbers count from this call. The stick is held left from frame 1 and let go at 30, and
  // 32 frames are run so that it is centred again before the jump is scripted.
  game.Script("1: axis Axis01 -1\n30: axis Axis01 0\n");
  game.engine.RunFrames(32);
  EXPECT_NEAR(player->GetTransform().Position().x, startX, 0.01f) << "no walking while the panel shows";
  EXPECT_TRUE(panel->ActiveSelf());

  game.Script("1: down JoystickButton0\n3: up JoystickButton0\n");
  game.engine.RunFrames(60);
  EXPECT_FALSE(panel->ActiveSelf()) << "the first jump puts it away";
  // The stick is never released here, so the walk goes on until the scene changes or 300 frames
  // have passed.
  game.Script("1: axis Axis01 -1\n");
  for (int i = 0; i < 300 && game.engine.ActiveSceneName() == GetParam(); ++i) game.engine.RunFrame();
  EXPECT_EQ(game.engine.ActiveSceneName(), "01 mainMenu") << "walked out at the left end";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Worlds, TutorialStart,
                         ::testing::Values("07_tutorialUnderground", "08_tutorialCanyon", "09_tutorialJungle",
                                           "10_tutorialSpaceship"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param).substr(3); });

}  // namespace
