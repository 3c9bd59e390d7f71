// The fixture play scenes, loaded from scene data as a play scene starts.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/play_world.h"
#include "menus/menus_components.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_physics_components.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/render_system.h"
#include "play/camera_controller.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/play_components.h"
#include "player/player_components.h"
#include "segment_probe.h"

namespace {

using Names = std::vector<std::string>;

// Runs before a scene is loaded, since the loader can only create component types that are already
// registered.
void RegisterAll() {
  fk::RegisterPlayComponents();
  fk::RegisterPlayerComponents();
  fk::RegisterMenusComponents();
}

// An empty slot yields a marker and is not skipped, so list positions still match slot numbers.
Names RunOf(const fk::GameController& gc) {
  Names names;
  for (const auto& r : gc.levelPrefabs) names.push_back(r ? r->GetName() : "(missing)");
  return names;
}

// Looks the controller up afresh and gives null if the object or the component is absent, which
// lets the callers fail with an assertion instead of a crash.
fk::GameController* Controller(eng::Engine& engine) {
  eng::SceneObject* o = engine.Find("gameController");
  return o ? o->GetComponent<fk::GameController>() : nullptr;
}

TEST(FixtureScene, AssemblesStoresAndReloadsTheSameRunOnARetry) {
  RegisterAll();
  eng::RegisterComponent<fktest::SegmentProbe>();
  // The event list is shared by the whole test program, so entries left by earlier tests would
  // spoil the count below.
  fktest::SegmentEvents().clear();
  fktest::PlayWorld world(FK_TEST_FIXTURES "/segmentrun");
  // Scripted draws make the first run repeatable; the retry must then match it through the stored
  // names.
  world.random->Ints({3, 1, 4, 1, 5, 2, 6, 0, 2, 1, 3});
  eng::LogCapture log;
  ASSERT_EQ(world.engine.LoadSceneNow("segmentRunFixture"), "");
  world.engine.RunFrame();

  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Health = 5"));
  fk::GameController* gc = Controller(world.engine);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(gc->gameActive);
  const Names run = RunOf(*gc);
  ASSERT_EQ(run.size(), 8u);
  // The placeholder marks a slot that was not filled, so a count of zero means the assembly
  // reached all eight.
  EXPECT_EQ(std::count(run.begin(), run.end(), "placeholder_CC"), 0);
  EXPECT_EQ(world.Prefs().GetStringArray("levelNames"), run);
  EXPECT_EQ(world.Prefs().GetString("atGameStart"), "loadLevels");
  eng::SceneObject* main = world.engine.Find("mainGameplay");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->ChildCount(), 9);  // the base piece and eight segments
  EXPECT_EQ(std::count_if(fktest::SegmentEvents().begin(), fktest::SegmentEvents().end(),
                          [](const std::string& e) { return e.ends_with(":ActivateLevelManager"); }),
            8);
  EXPECT_EQ(gc->gamepadTables, world.engine.Find("controllers")->GetComponent<fk::Controllers>()->gamepadTables);

  // A retry reloads the scene with the stored run.
  world.Prefs().SetString("atGameStart", "reloadLevels");
  // Emptied so that the reload line looked for below can only come from the second load.
  log.Clear();
  ASSERT_EQ(world.engine.LoadSceneNow("segmentRunFixture"), "");
  world.engine.RunFrame();
  // The earlier pointer belongs to the scene that has just been replaced, so it must not be used
  // from here on.
  gc = Controller(world.engine);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(log.Contains("Reloading the same levels"));
  EXPECT_EQ(RunOf(*gc), run);
  EXPECT_EQ(world.Prefs().GetStringArray("levelNames"), run);
  // On a retry every slot from 1 follows the mirroring rule, centre segments included.
  EXPECT_FALSE(gc->flipLevel[0]);
  // In a name the second-last letter is the entry side and the last the exit side, both as drawn
  // before mirroring. LR followed by LL meets R with L, so the mirroring changes; if LL comes
  // next, L meets L and the mirroring carries on.
  for (size_t i = 1; i < 8; ++i) {
    const bool sidesDiffer = run[i - 1].back() != run[i][run[i].size() - 2];
    EXPECT_EQ(gc->flipLevel[i], gc->flipLevel[i - 1] != sidesDiffer) << "slot " << i;
  }
}

TEST(FixtureScene, TheAssetsPlaySceneRunsCleanAndItsTopPieceEndsTheLevel) {
  RegisterAll();
  // The game's scene data also holds physics and render components, which the small fixture scene
  // did not need registered.
  eng::RegisterPhysicsComponents();
  eng::RegisterRenderComponents();
  fktest::PlayWorld world;  // the game's assets
  // Built on the engine after the world. The walker further down depends on it, because trigger
  // contacts come from physics.
  eng::PhysicsWorld physics(world.engine);
  eng::LogCapture log;
  ASSERT_EQ(world.engine.LoadSceneNow("fixture_segmentRun"), "");
  world.engine.RunFrames(3);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Health = 5"));
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  fk::GameController* gc = Controller(world.engine);
  ASSERT_NE(gc, nullptr);
  EXPECT_TRUE(gc->gameActive);
  EXPECT_EQ(world.engine.Find("mainGameplay")->ChildCount(), 9);
  ASSERT_TRUE(gc->myCamera);
  ASSERT_TRUE(gc->cameraScript);

  // Every segment found the controller; only the picked segments kept their portal.
  ASSERT_EQ(gc->levelObjectsArray.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    auto* lm = gc->levelObjectsArray[i]->GetComponent<fk::LevelManager>();
    ASSERT_NE(lm, nullptr) << i;
    EXPECT_EQ(lm->gc.Get(), gc) << i;
    // Unused places in the list of picks hold -1, which matches no segment index, so they need no
    // special handling.
    const bool picked = std::count(gc->selectedBonusRooms.begin(), gc->selectedBonusRooms.end(), int(i)) > 0;
    EXPECT_EQ(static_cast<bool>(lm->portal), picked) << i;
  }

  // Anything walking up through the top piece completes the level and leaves it.
  eng::SceneObject* top = gc->levelObjectsArray[8].Get();
  ASSERT_NE(top, nullptr);
  eng::SceneObject* walker = world.engine.CreateObject("walker");
  walker->AddComponent<eng::Rigidbody>()->SetBodyType(eng::BodyType::Kinematic);
  walker->AddComponent<eng::BoxCollider>();
  // The top piece is climbed in two stages. 4 units above its origin the level counts as
  // completed; the exit at 10 is tried only after that.
  walker->GetTransform().SetPosition(top->GetTransform().Position() + eng::Vector3(0, 4, 0));
  world.engine.RunFrames(2);
  EXPECT_FALSE(gc->gameActive);
  EXPECT_TRUE(world.Prefs().GetBool("showScore"));
  walker->GetTransform().SetPosition(top->GetTransform().Position() + eng::Vector3(0, 10, 0));
  world.engine.RunFrames(2);
  // This test stored no level of its own, so the 12 was written by leaving the level.
  EXPECT_EQ(world.Prefs().GetInt("activeWorld"), 12);
  EXPECT_FALSE(gc->cameraScript->Enabled());  // the exit stops the follow camera
}

}  // namespace
