// The shipped world scenes, loaded from the game's assets with every service the game runs with.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/space_cat_zap.h"
#include "common/whole_game.h"
#include "enemies/enemy_shooter.h"
#include "enemies/glommer.h"
#include "enemies/sand_worm.h"
#include "enemies/space_cat.h"
#include "level_objects/bonus_room.h"
#include "level_objects/lava_flow.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/platformer/character_core.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/show_general_message.h"
#include "play/spaceship_explosion_group.h"
#include "play/tutorial_level.h"
#include "player/player_controller.h"

namespace {

// Resting height of the Fuzzlet's transform on the base piece, and on the underground tutorial's
// floor as well. Jumps are measured from it too.
constexpr float kBaseFloorY = -18;

using fktest::Game;

struct World {
  const char* scene;
  // Level number handed to Game::Load along with the scene. Numbers run on within a world:
  // finishing 11 stores 12 as the next one, and 44 is loaded from the same scene as 41.
  int firstLevel;
};

class WorldScene : public ::testing::TestWithParam<World> {};

TEST_P(WorldScene, RunsThreeHundredFramesCleanWithTheFuzzletOnTheBasePiece) {
  Game game;
  eng::LogCapture log;
  game.Load(GetParam().scene, GetParam().firstLevel);
  game.engine.RunFrames(300);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "gameController")) << log.All();

  fk::GameController& gc = *game.gc;
  EXPECT_TRUE(gc.gameActive);
  // Slots 0 to 7 hold the segments, each with a LevelManager, and slot 8 holds the top piece with
  // the exit. That is why the searches in this file stop at 8 and do not run to the array's size.
  ASSERT_EQ(gc.levelObjectsArray.size(), 9u);
  for (size_t i = 0; i < 8; ++i) {
    ASSERT_TRUE(gc.levelObjectsArray[i]) << i;
    auto* lm = gc.levelObjectsArray[i]->GetComponent<fk::LevelManager>();
    ASSERT_NE(lm, nullptr) << i;
    // Each segment must point back at this very controller, since cans and defeated enemies are
    // counted both on the segment and on the controller.
    EXPECT_EQ(lm->gc.Get(), &gc) << i;
    // Prefab i and segment i must match by position in their arrays. The segment's name has to
    // start with the prefab's name and may carry a suffix.
    const std::string name = gc.levelPrefabs[i]->GetName();
    EXPECT_EQ(name.size(), 13u) << name;
    EXPECT_TRUE(gc.levelObjectsArray[i]->GetName().starts_with(name)) << i;
  }
  ASSERT_TRUE(gc.levelObjectsArray[8]);
  // Eight steps of 28 put the top piece at 224, a whole number that a float holds exactly, so no
  // tolerance is needed.
  EXPECT_EQ(gc.levelObjectsArray[8]->GetTransform().Position().y, 8 * 28);
  ASSERT_TRUE(gc.baseLevel);
  EXPECT_TRUE(gc.myCamera);

  // Standing still on the starting floor, not falling through it.
  EXPECT_NEAR(game.PlayerAt().y, kBaseFloorY, 0.05f);
  EXPECT_EQ(game.Mode(), eng::MovementMode::Idle);
  EXPECT_EQ(gc.levelStatus, 0);
  // Five is the starting health. The damage tests below look for "4" as the sign of a single hit.
  EXPECT_EQ(gc.healthText->text, "5");
}

TEST_P(WorldScene, AScriptedRunWalksAndJumpsFromTheBasePiece) {
  Game game;
  eng::LogCapture log;
  game.Load(GetParam().scene, GetParam().firstLevel);
  game.engine.RunFrames(30);
  // Read after 30 frames, so the walk is measured from where the Fuzzlet has settled and not from
  // where it was loaded.
  const eng::Vector3 start = game.PlayerAt();
  game.Script(
      "1: axis Axis01 1\n"
      "20: axis Axis01 0\n"
      "30: down JoystickButton0\n"
      "40: up JoystickButton0\n");
  // Stops at script frame 25, after the stick is centred at 20 and before the jump at 30, so this
  // position shows the walk by itself.
  game.engine.RunFrames(25);
  const eng::Vector3 walked = game.PlayerAt();
  EXPECT_GT(walked.x, start.x + 2);
  EXPECT_NEAR(walked.y, kBaseFloorY, 0.05f);
  // Brings the script to frame 37, seven frames into a jump whose button is still held. The
  // Fuzzlet must then be above -16, which is the floor's -18 plus 2.
  game.engine.RunFrames(12);
  EXPECT_GT(game.PlayerAt().y, kBaseFloorY + 2);
  // Ends at frame 117, long enough after the release at 40 for the Fuzzlet to land and go back to
  // Idle.
  game.engine.RunFrames(80);
  EXPECT_NEAR(game.PlayerAt().y, kBaseFloorY, 0.05f);
  EXPECT_EQ(game.Mode(), eng::MovementMode::Idle);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

INSTANTIATE_TEST_SUITE_P(Shipped, WorldScene,
                         ::testing::Values(World{"03 underground", 11}, World{"04 canyon", 21}, World{"05 jungle", 31},
                                           World{"06 spaceship", 41}),
                         [](const ::testing::TestParamInfo<World>& p) { return std::string(p.param.scene).substr(3); });

// The first segment of the run holding an active component of type T, and that component.
template <typename T>
std::pair<eng::SceneObject*, T*> FirstWith(fk::GameController& gc) {
  // Searches in climbing order and skips empty slots. Passing false leaves out inactive
  // components, so a hazard or enemy that is switched off in this run is not returned. The
  // pointers belong to the scene and must not outlive it.
  for (size_t i = 0; i < 8; ++i) {
    eng::SceneObject* segment = gc.levelObjectsArray[i].Get();
    if (segment == nullptr) continue;
    if (T* found = segment->GetComponentInChildren<T>(false)) return {segment, found};
  }
  // Both halves are null together, so callers need to test just the component before they use the
  // segment.
  return {nullptr, nullptr};
}

TEST(WorldEnemies, AGlommerInAnUndergroundSegmentIsSquishedFromAboveAndCountsForItsSegment) {
  Game game;
  eng::LogCapture log;
  game.Load("03 underground", 11);
  game.engine.RunFrames(5);
  auto [segment, glommer] = FirstWith<fk::Glommer>(*game.gc);
  ASSERT_NE(glommer, nullptr);
  auto* lm = segment->GetComponent<fk::LevelManager>();
  // The link to the segment is what lets a defeat count there, so it is checked before the squish
  // that relies on it.
  EXPECT_EQ(glommer->lm.Get(), lm);
  const eng::SceneObject* glommerObject = &glommer->Object();
  // Enemies holds object references, so the search compares object addresses and not the Glommer
  // component itself.
  EXPECT_TRUE(std::any_of(lm->Enemies.begin(), lm->Enemies.end(), [glommerObject](const eng::ObjectRef& e) { return e.Get() == glommerObject; }));

  // Taken from enemyObject, the part the Fuzzlet has to land on, and not from the transform of the
  // object that carries the component.
  const eng::Vector3 body = glommer->enemyObject.Get()->GetTransform().Position();
  // Starts 1.6 above the body with nothing under the Fuzzlet, so it comes down on top. The bite
  // test below uses an offset to the side and lower down, and gets the opposite result.
  game.player->GetTransform().SetPosition(body + eng::Vector3(0, 1.6f, 0));
  for (int i = 0; i < 60 && glommer->status != fk::Glommer::EnemyStatus::squished; ++i) game.engine.RunFrame();
  EXPECT_EQ(glommer->status, fk::Glommer::EnemyStatus::squished);
  EXPECT_EQ(lm->enemiesDefeated, 1);
  // A landing from above must defeat the enemy without costing health.
  EXPECT_EQ(game.gc->healthText->text, "5");
  // The squished state comes first and the object is switched off later, so the test gives it 60
  // more frames before looking.
  game.engine.RunFrames(60);
  EXPECT_FALSE(glommer->Object().ActiveSelf());
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "without a body")) << "the thrown gem moves as a body";
}

TEST(WorldEnemies, AGlommerBitesAFuzzletWhoWalksIntoItsSide) {
  Game game;
  game.Load("03 underground", 11);
  game.engine.RunFrames(5);
  auto [segment, glommer] = FirstWith<fk::Glommer>(*game.gc);
  ASSERT_NE(glommer, nullptr);
  const eng::Vector3 body = glommer->enemyObject.Get()->GetTransform().Position();
  // One unit to the side and 0.6 below the body's centre, so the contact is from the side and not
  // from above.
  game.player->GetTransform().SetPosition(body + eng::Vector3(1.0f, -0.6f, 0));
  game.engine.RunFrames(5);
  EXPECT_EQ(game.gc->healthText->text, "4");
  // The same touch must not hurt the Fuzzlet and defeat the enemy at once, so both the status and
  // the segment's count are checked.
  EXPECT_NE(glommer->status, fk::Glommer::EnemyStatus::squished);
  EXPECT_EQ(segment->GetComponent<fk::LevelManager>()->enemiesDefeated, 0);
}

TEST(WorldEnemies, ACanyonSandWormPatrolsItsLedgeAndIsSquishedWhileItTurns) {
  Game game;
  eng::LogCapture log;
  game.Load("04 canyon", 21);
  game.engine.RunFrames(5);
  auto [segment, worm] = FirstWith<fk::SandWorm>(*game.gc);
  ASSERT_NE(worm, nullptr);
  auto* lm = segment->GetComponent<fk::LevelManager>();
  EXPECT_EQ(worm->lm.Get(), lm);
  // Starting point of the patrol, read before the wait so that the distance to the turn can be
  // measured.
  const eng::Vector3 home = worm->GetTransform().Position();
  for (int i = 0; i < 400 && worm->status != fk::SandWorm::EnemyStatus::turning; ++i) game.engine.RunFrame();
  // Asserted, not just expected, because the drop below is meant to hit the worm in this state. If
  // the wait ran out, the rest would test something else.
  ASSERT_EQ(worm->status, fk::SandWorm::EnemyStatus::turning);
  const eng::Vector3 turnedAt = worm->GetTransform().Position();
  // The turn must come more than 1 and less than 2 units from the start on either side: from x = 3
  // it may turn near 1.5 or 4.5, but not at 3.5. The height must not change at all.
  EXPECT_GT(std::abs(turnedAt.x - home.x), 1.0f);
  EXPECT_LT(std::abs(turnedAt.x - home.x), 2.0f) << "turns at its ledge's end";
  EXPECT_EQ(turnedAt.y, home.y);

  // Dropped from 1.2 above the spot where the turn was first seen. The wait of 20 frames is short,
  // so that a worm that cannot be squished while turning fails here.
  game.player->GetTransform().SetPosition(turnedAt + eng::Vector3(0, 1.2f, 0));
  for (int i = 0; i < 20 && worm->status != fk::SandWorm::EnemyStatus::squished; ++i) game.engine.RunFrame();
  EXPECT_EQ(worm->status, fk::SandWorm::EnemyStatus::squished);
  EXPECT_EQ(lm->enemiesDefeated, 1);
  EXPECT_EQ(game.gc->healthText->text, "5");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(WorldEnemies, ASpaceshipShooterFiresAtTheFuzzletInFrontOfItAndTheShotHurts) {
  Game game;
  eng::LogCapture log;
  game.Load("06 spaceship", 41);
  game.engine.RunFrames(5);
  auto [segment, shooter] = FirstWith<fk::EnemyShooter>(*game.gc);
  ASSERT_NE(shooter, nullptr);
  const eng::Vector3 at = shooter->GetTransform().Position();
  // The sign of weaponSpeed tells which way the shooter fires. It is used below to place the
  // Fuzzlet in front of the weapon, whichever side the shooter is on.
  const float ahead = shooter->weaponSpeed < 0 ? -1.0f : 1.0f;
  // The shaft lies around x = 0, so a shooter on the right must fire left and the reverse. At x =
  // 4 with a negative speed the product is 4 * -1 = -4, which passes; one firing at its own wall
  // would give a positive value.
  EXPECT_LT(at.x * ahead, 0) << "faces into the shaft";
  // In the targeting box, a little above the shot's line, so only a shot that reaches it hurts.
  game.player->GetTransform().SetPosition(at + eng::Vector3(2.5f * ahead, -0.4f, 0));
  // Stops at the first change of the health text, so the check for "4" sees one hit even if the
  // shooter goes on firing.
  for (int i = 0; i < 100 && game.gc->healthText->text == "5"; ++i) game.engine.RunFrame();
  EXPECT_EQ(game.gc->healthText->text, "4");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(WorldHazards, AnUndergroundLavaSpoutHurtsOnlyWhileItGushes) {
  Game game;
  eng::LogCapture log;
  game.Load("03 underground", 11);
  game.engine.RunFrames(5);
  auto [segment, spout] = FirstWith<fk::LavaFlow>(*game.gc);
  ASSERT_NE(spout, nullptr);
  segment->FindChild("enemies")->SetActive(false);  // only the spout hurts here
  const eng::Vector3 below = spout->GetTransform().Position() - eng::Vector3(0, 2.5f, 0);
  game.player->GetTransform().SetPosition(below);
  game.engine.RunFrames(3);
  // The check for unharmed health means something only while the spout is quiet, so the test stops
  // here if the gush has already begun.
  ASSERT_NE(spout->state, fk::LavaFlow::FlowState::flowing);
  EXPECT_EQ(game.gc->healthText->text, "5") << "no column before the gush";
  // Waits for the spout's own cycle instead of forcing its state, for up to 300 frames.
  for (int i = 0; i < 300 && spout->state != fk::LavaFlow::FlowState::flowing; ++i) game.engine.RunFrame();
  ASSERT_EQ(spout->state, fk::LavaFlow::FlowState::flowing);
  for (int i = 0; i < 50 && game.gc->healthText->text == "5"; ++i) {
    // Put back each frame because the Fuzzlet falls between frames and could leave the column
    // before the lava reaches it. The loop ends at the first hit.
    game.player->GetTransform().SetPosition(below);
    game.engine.RunFrame();
  }
  EXPECT_EQ(game.gc->healthText->text, "4");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// A hazard of a world's segments, found by its path under the segment, and where the Fuzzlet
// stands to touch it.
struct Hazard {
  const char* scene;
  int level;
  // Child names joined by slashes, starting below the segment. The same path is reused, with its
  // slashes replaced, in the case's name.
  const char* path;
  // Added to the hazard's position to place the Fuzzlet. Zero puts it right on the hazard.
  eng::Vector3 offset;
};

class WorldHazard : public ::testing::TestWithParam<Hazard> {};

TEST_P(WorldHazard, HurtsTheFuzzletOnceWhenTouched) {
  Game game;
  eng::LogCapture log;
  game.Load(GetParam().scene, GetParam().level);
  game.engine.RunFrames(5);
  eng::SceneObject* hazard = nullptr;
  // Takes the first segment where the path leads to an active object. A match that is inactive, or
  // under an inactive parent, is passed over and the search goes on to the next segment.
  for (size_t i = 0; i < 8 && hazard == nullptr; ++i) {
    eng::SceneObject* hit = game.gc->levelObjectsArray[i].Get()->FindChild(GetParam().path);
    if (hit != nullptr && hit->ActiveInHierarchy()) hazard = hit;
  }
  ASSERT_NE(hazard, nullptr) << "no segment of the run holds " << GetParam().path;
  game.player->GetTransform().SetPosition(hazard->GetTransform().Position() + GetParam().offset);
  game.engine.RunFrames(5);
  EXPECT_EQ(game.gc->healthText->text, "4");
  // The Fuzzlet is still beside the hazard here, so a hazard that hurt on each frame of contact
  // would have taken more than one point by now.
  game.engine.RunFrames(5);
  EXPECT_EQ(game.gc->healthText->text, "4") << "one hit per damage period";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The sandworm's offset is to the side and low, so that touching it hurts; coming down from above
// would squish it instead, as the patrol test shows.
INSTANTIATE_TEST_SUITE_P(Shipped, WorldHazard,
                         ::testing::Values(Hazard{"05 jungle", 31, "enemies/plantTrap/plantTrap", {0, 0, 0}},
                                           Hazard{"05 jungle", 31, "hazards/vines/vineRoot", {0, 0.3f, 0}},
                                           Hazard{"06 spaceship", 41, "hazards/electricityBarrier/beam/segment0", {0, 0, 0}},
                                           Hazard{"04 canyon", 21, "enemies/sandworm", {0.9f, -0.5f, 0}}),
                         [](const ::testing::TestParamInfo<Hazard>& p) {
                           // GoogleTest allows no spaces or slashes in case names. "05 jungle"
                           // loses its first three characters and the path's slashes become
                           // underscores, which gives "jungle_enemies_plantTrap_plantTrap".
                           std::string name = std::string(p.param.scene).substr(3) + "_" + p.param.path;
                           for (char& c : name) {
                             if (c == '/') c = '_';
                           }
                           return name;
                         });

TEST(WorldLevel, ACanInTheFirstSegmentCountsForTheControllerAndItsSegment) {
  Game game;
  game.Load("03 underground", 11);
  game.engine.RunFrames(5);
  eng::SceneObject* segment = game.gc->levelObjectsArray[0].Get();
  auto* lm = segment->GetComponent<fk::LevelManager>();
  eng::SceneObject* can = segment->FindChild("easyElements/QTC_hanging");
  ASSERT_NE(can, nullptr);
  // Half a unit below the can's origin puts the Fuzzlet in reach of it. The portal test collects
  // its cans with the same offset.
  game.player->GetTransform().SetPosition(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0));
  game.engine.RunFrames(3);
  // One can must show up in three places: the controller's total, the segment's own count, which
  // its portal depends on, and the text on screen.
  EXPECT_EQ(game.gc->qtcCollected, 1);
  EXPECT_EQ(lm->cansCollected, 1);
  EXPECT_EQ(game.gc->qtcText->text, "1");
}

TEST(WorldLevel, TheExitOfTheTopPieceEndsTheLevelAndReturnsToTheProgressMenu) {
  Game game;
  eng::LogCapture log;
  game.Load("03 underground", 11);
  game.engine.RunFrames(10);
  eng::SceneObject* top = game.gc->levelObjectsArray[8].Get();
  eng::SceneObject* showExit = top->FindChild("showExit");
  eng::SceneObject* exit = top->FindChild("exitLevel");
  ASSERT_NE(showExit, nullptr);
  ASSERT_NE(exit, nullptr);

  // The two triggers are visited in the order a climbing player meets them. The first ends active
  // play, and the second saves progress and leaves the level.
  game.player->GetTransform().SetPosition(showExit->GetTransform().Position());
  game.engine.RunFrames(2);
  EXPECT_FALSE(game.gc->gameActive);
  game.player->GetTransform().SetPosition(exit->GetTransform().Position());
  game.engine.RunFrames(2);
  // Checked before the menu has loaded, so the next level, 11 + 1 = 12, must be stored as soon as
  // the exit is touched. The default of 0 makes a missing entry fail.
  EXPECT_EQ(game.platform.Stores().Encrypted().GetInt("activeWorld", 0), 12);
  for (int i = 0; i < 200 && game.engine.ActiveSceneName() != "02 progressMenu"; ++i) game.engine.RunFrame();
  EXPECT_EQ(game.engine.ActiveSceneName(), "02 progressMenu");
  // Lets the menu run a little, so that errors raised as it starts are caught by the last check.
  game.engine.RunFrames(10);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(WorldLevel, ABreakableBlockBreaksAtATouchAndThrowsItsGems) {
  Game game;
  eng::LogCapture log;
  game.Load("04 canyon", 21);
  game.engine.RunFrames(5);
  eng::SceneObject* block = game.gc->levelObjectsArray[0]->FindChild("breakables/breakableBlock");
  ASSERT_NE(block, nullptr);
  // Indices of the gems last used. They are compared for a change and not for an exact step, so
  // the test does not depend on how many gems the block throws.
  const int redBefore = game.gc->currentRedGem, blueBefore = game.gc->currentBlueGem;
  game.player->GetTransform().SetPosition(block->GetTransform().Position() - eng::Vector3(0, 0.5f, 0));
  game.engine.RunFrames(5);
  // Breaking first shrinks the block to nothing while its object stays active. It is switched off
  // later, which is checked after 60 more frames.
  EXPECT_EQ(block->GetTransform().LocalScale(), eng::Vector3(0, 0, 0)) << "broken";
  EXPECT_NE(game.gc->currentRedGem, redBefore);
  EXPECT_NE(game.gc->currentBlueGem, blueBefore);
  // Guards the cast below: a negative index turned into size_t would become a huge one and read
  // far outside the array.
  ASSERT_GE(game.gc->currentRedGem, 0);
  EXPECT_TRUE(game.gc->redGemObject[static_cast<size_t>(game.gc->currentRedGem)]->Object().ActiveSelf());
  game.engine.RunFrames(60);
  EXPECT_FALSE(block->ActiveSelf()) << "gone a second later";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// In every mode a segment that keeps its portal opens it when its cans of that mode are taken
// and its enemies defeated; the portal takes the Fuzzlet into a bonus room, whose exit portal
// brings it back where it left.
struct PortalCase {
  const char* scene;
  int level;
  // Stored as the gameMode setting before loading. It decides which cans are present and which
  // enemy total applies.
  const char* mode;
  int enemies;  // a Jungle segment counts its Ape, a Spaceship segment its cat, not its shooters; -1: each enemy it lists
};
class BonusPortal : public ::testing::TestWithParam<PortalCase> {};

TEST_P(BonusPortal, OpensForTheModesCansAndLeadsIntoARoomAndBack) {
  const PortalCase& c = GetParam();
  Game game;
  eng::LogCapture log;
  // Must come before Load, so that the level is set up in this mode and its segments get the
  // matching cans.
  game.platform.Stores().Encrypted().SetString("gameMode", c.mode);
  game.Load(c.scene, c.level);
  game.engine.RunFrames(5);
  fk::LevelManager* lm = nullptr;
  for (size_t i = 0; i < 8 && lm == nullptr; ++i) {
    auto* candidate = game.gc->levelObjectsArray[i]->GetComponent<fk::LevelManager>();
    // Not every segment need keep a portal, so the first one that has one is used. All later
    // counts are read from that segment's LevelManager.
    if (candidate->portal) lm = candidate;
  }
  ASSERT_NE(lm, nullptr) << "some segment keeps its portal";
  eng::SceneObject* portal = lm->portal.Get();
  EXPECT_FALSE(portal->ActiveSelf());
  // The segment's Ape, as if fed to a plant trap (plant traps themselves are never defeated); a
  // Spaceship segment's cat is caught by its barrier after the cans.
  const bool hard = std::string(c.mode) == "hard";
  // Normal shares the enemy total of easy, though not its number of cans: normal expects two cans,
  // as hard does, and easy expects four.
  const int enemies = hard ? lm->totalEnemiesInLevelHard : lm->totalEnemiesInLevelEasy;
  EXPECT_EQ(enemies, c.enemies >= 0 ? c.enemies : static_cast<int>(lm->Enemies.size()));
  // Without this, an empty enemy list and a total of zero would agree with each other and pass.
  if (c.enemies < 0) {
    EXPECT_GT(enemies, 0) << "the segment's enemies count toward its portal";
  }
  fk::SpaceCat* cat = lm->Object().GetComponentInChildren<fk::SpaceCat>();
  // Reports the defeats directly instead of playing them out. Segments with a cat skip this,
  // because there the catch itself must be the last thing that opens the portal.
  if (cat == nullptr) {
    for (int i = 0; i < enemies; ++i) lm->GotEnemy();
  }
  // The enemies alone must not open the portal, since its cans have not been taken yet.
  EXPECT_FALSE(portal->ActiveSelf());
  int cans = 0;
  for (const auto& can : lm->QTC) {
    // QTC lists the cans of all modes. Those that do not belong to the current mode are inactive,
    // so they are neither collected nor counted.
    if (!can->ActiveInHierarchy()) continue;
    game.player->GetTransform().SetPosition(can->GetTransform().Position() - eng::Vector3(0, 0.5f, 0));
    game.engine.RunFrames(3);
    ++cans;
  }
  EXPECT_EQ(cans, std::string(c.mode) == "easy" ? 4 : 2);
  // The two branches check both orders of finishing. With a cat, the cans come first and the catch
  // opens the portal; without one, the defeats were reported first and the last can opens it.
  if (cat != nullptr) {
    EXPECT_FALSE(portal->ActiveSelf()) << "shut while its cat is still to catch";
    ASSERT_TRUE(fktest::ZapCat(game.engine, *cat)) << "a barrier catches the cat";
    EXPECT_EQ(lm->enemiesDefeated, 1);
    EXPECT_TRUE(portal->ActiveSelf()) << "opened by the catch";
  } else {
    EXPECT_TRUE(portal->ActiveSelf()) << "opened by the last can";
  }

  // Position and size are copied before the trip, to be compared with the Fuzzlet in the room and
  // after its return.
  const eng::Vector3 portalAt = portal->GetTransform().Position();
  const eng::Vector3 size = game.player->GetTransform().LocalScale();
  game.player->GetTransform().SetPosition(portalAt - eng::Vector3(0, 0.8f, 0));
  for (int i = 0; i < 200 && !game.gc->bonusRoomActive; ++i) game.engine.RunFrame();
  ASSERT_TRUE(game.gc->bonusRoomActive);
  // The main level is switched off while the room is active and has to be switched on again after
  // the return, which is checked near the end.
  EXPECT_FALSE(game.gc->mainGameplayObject->ActiveSelf());
  ASSERT_TRUE(game.gc->rewardRoom);
  eng::SceneObject* exit = game.gc->rewardRoom->FindChild("exitPortal");
  ASSERT_NE(exit, nullptr);
  // The room decides when its exit appears, so the wait is long: 1500 frames are 30 seconds at 50
  // frames a second.
  for (int i = 0; i < 1500 && !exit->ActiveInHierarchy(); ++i) game.engine.RunFrame();
  ASSERT_TRUE(exit->ActiveInHierarchy()) << "the room's exit opens";
  EXPECT_EQ(game.player->GetTransform().LocalScale(), size) << "the Fuzzlet is its own size in the room";
  const auto* room = game.gc->rewardRoom->GetComponent<fk::BonusRoom>();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(game.gc->showGeneralMessage->theText->text, room->textMessageInfo.at(0)) << "the sign at the cage";
  // The Fuzzlet is held at the exit on each frame, so falling cannot carry it out of reach before
  // the portal takes it. The loop stops once the room is no longer active.
  for (int i = 0; i < 300 && game.gc->bonusRoomActive; ++i) {
    game.player->GetTransform().SetPosition(exit->GetTransform().Position() - eng::Vector3(0, 0.8f, 0));
    game.engine.RunFrame();
  }
  EXPECT_FALSE(game.gc->bonusRoomActive);
  // The room ends before the way back is finished, so the position and the main level are checked
  // after another 120 frames.
  game.engine.RunFrames(120);
  EXPECT_TRUE(game.gc->mainGameplayObject->ActiveSelf());
  EXPECT_LT((game.PlayerAt() - portalAt).Length(), 2.5f) << "back beside the portal it took";
  EXPECT_FALSE(portal->ActiveSelf()) << "a portal is used once";
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// Each world is run in all three modes. Case names join the world and the mode, as in
// "underground_easy".
INSTANTIATE_TEST_SUITE_P(Modes, BonusPortal,
                         ::testing::Values(PortalCase{"03 underground", 11, "easy", -1}, PortalCase{"03 underground", 11, "normal", -1},
                                           PortalCase{"03 underground", 11, "hard", -1}, PortalCase{"04 canyon", 21, "easy", -1},
                                           PortalCase{"04 canyon", 21, "normal", -1}, PortalCase{"04 canyon", 21, "hard", -1},
                                           PortalCase{"05 jungle", 31, "easy", 1}, PortalCase{"05 jungle", 31, "normal", 1},
                                           PortalCase{"05 jungle", 31, "hard", 1}, PortalCase{"06 spaceship", 41, "easy", 1},
                                           PortalCase{"06 spaceship", 41, "normal", 1}, PortalCase{"06 spaceship", 41, "hard", 1}),
                         [](const ::testing::TestParamInfo<PortalCase>& p) {
                           return std::string(p.param.scene).substr(3) + "_" + p.param.mode;
                         });

TEST(WorldLevel, TheFuzzletFacesTheWayTheStickWalksIt) {
  Game game;
  game.Load("03 underground", 11);
  game.engine.RunFrames(30);
  const eng::SceneObject* sprite = game.player->GetComponent<fk::PlayerController>()->playerSprite.Get();
  ASSERT_NE(sprite, nullptr);
  // Two short walks, left in frames 1 to 12 and right in frames 30 to 42. Both checks fall after
  // the stick is centred, at frames 20 and 50, so the Fuzzlet must also keep facing the way it
  // last walked.
  game.Script("1: axis Axis01 -1\n12: axis Axis01 0\n30: axis Axis01 1\n42: axis Axis01 0\n");
  game.engine.RunFrames(20);
  // Facing is the sign of the sprite's horizontal scale: negative for left, positive for right.
  EXPECT_LT(sprite->GetTransform().LocalScale().x, 0);
  game.engine.RunFrames(30);
  EXPECT_GT(sprite->GetTransform().LocalScale().x, 0);
}

TEST(WorldLevel, TheMenuKeyPausesAndResumesThePlay) {
  Game game;
  game.Load("03 underground", 11);
  game.engine.RunFrames(10);
  // Two separate presses, at frames 1 and 6, each released a frame later. The checks fall at
  // frames 3 and 8, one after each press.
  game.Script("1: down Escape\n2: up Escape\n6: down Escape\n7: up Escape\n");
  game.engine.RunFrames(3);
  EXPECT_TRUE(game.gc->gamePaused);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  // Frames and scripted input go on while the time scale is 0; otherwise the second press would
  // never arrive to end the pause.
  game.engine.RunFrames(5);
  EXPECT_FALSE(game.gc->gamePaused);
  EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST(FinalBossLevel, TheCountdownRunningOutShowsTheShipExploding) {
  Game game;
  eng::LogCapture log;
  game.Load("06 spaceship", 44);
  game.engine.RunFrames(5);
  eng::SceneObject* group = game.gc->shipExplosionGroup.Get();
  ASSERT_NE(group, nullptr);
  auto* explosion = group->GetComponent<fk::SpaceshipExplosionGroup>();
  ASSERT_NE(explosion, nullptr);
  EXPECT_FALSE(group->ActiveSelf());
  // The timer holds the moment at which time runs out, not the time left. Setting it 0.1 s ahead
  // makes the countdown end within the ten frames run next, which last 0.2 s.
  game.gc->bossTimer = eng::Time::time() + 0.1f;
  game.engine.RunFrames(10);
  EXPECT_FALSE(game.gc->gameActive);
  EXPECT_TRUE(group->ActiveSelf());
  EXPECT_FALSE(game.player->ActiveInHierarchy());
  game.engine.RunFrames(100);  // two seconds
  EXPECT_TRUE(explosion->explosion->ActiveSelf());
  EXPECT_FALSE(explosion->spaceship->ActiveSelf());
  // The explosion has its own camera, whose view must have reached size 15 by the end of these two
  // seconds.
  EXPECT_NEAR(explosion->myCamera->orthographicSize, 15, 0.01f);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

TEST(UndergroundTutorial, RunsCleanTeachesTheSquishAndItsExitOpensTheWorld) {
  Game game;
  eng::LogCapture log;
  ASSERT_EQ(game.engine.LoadSceneNow("07_tutorialUnderground"), "");
  eng::SceneObject* player = game.engine.Find("Player");
  ASSERT_NE(player, nullptr);
  auto* tutorial = game.engine.Find("tutorial")->GetComponent<fk::TutorialLevel>();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(game.engine.Find("gameController"), nullptr);
  game.engine.RunFrames(300);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
  EXPECT_NEAR(player->GetTransform().Position().y, kBaseFloorY, 0.05f) << "stands on the tutorial's floor";

  auto* glommer = game.engine.FindObjectOfType<fk::Glommer>();
  ASSERT_NE(glommer, nullptr);
  // Kept as a copy from before the drop, because the smoke's place is compared with it after the
  // squish.
  const eng::Vector3 body = glommer->enemyObject.Get()->GetTransform().Position();
  player->GetTransform().SetPosition(body + eng::Vector3(0, 1.6f, 0));
  for (int i = 0; i < 60 && glommer->status != fk::Glommer::EnemyStatus::squished; ++i) game.engine.RunFrame();
  EXPECT_EQ(glommer->status, fk::Glommer::EnemyStatus::squished);
  // Without a GameController the squish smoke is the tutorial's own.
  ASSERT_TRUE(tutorial->squishEnemyFlash);
  const eng::Vector3 flash = tutorial->squishEnemyFlash.Get()->GetTransform().Position();
  // The smoke belongs one unit below the body's centre. The 0.3 leaves room for what the Glommer
  // moves between the reading and the squish.
  EXPECT_NEAR(flash.x, body.x, 0.3f);
  EXPECT_NEAR(flash.y, body.y - 1, 0.3f);

  eng::SceneObject* exit = game.engine.Find("tutorialStretch")->FindChild("nextSection");
  ASSERT_NE(exit, nullptr);
  player->GetTransform().SetPosition(exit->GetTransform().Position());
  for (int i = 0; i < 200 && game.engine.ActiveSceneName() != "03 underground"; ++i) game.engine.RunFrame();
  EXPECT_EQ(game.engine.ActiveSceneName(), "03 underground");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

// The Jungle's animals call from the trees: a call every 3 to 7 s after the first 2 s, each one of
// the world's four calls.
TEST(JungleLevel, AnimalsCallFromTheTreesEveryFewSeconds) {
  Game game;
  eng::LogCapture log;
  game.Load("05 jungle", 31);
  eng::SceneObject* animals = game.engine.Find("jungleAnimals");
  ASSERT_NE(animals, nullptr);
  auto* voice = animals->GetComponent<eng::AudioSource>();
  ASSERT_NE(voice, nullptr);
  const std::vector<std::string> calls = {"jungleBird", "jungleHoot", "jungleChatter", "jungleFrog"};
  int heard = 0;
  bool wasPlaying = false;
  // Measured from the end of loading, so the silence and the listening time below are both in game
  // time from this point.
  const double start = game.engine.GameTime();
  while (game.engine.GameTime() - start < 40) {
    game.engine.RunFrame();
    const bool playing = voice->IsPlaying();
    // Counts the change from silent to playing, so a call that lasts many frames is counted once.
    // Two calls with no silent frame between them would count as one.
    if (playing && !wasPlaying) {
      EXPECT_GE(game.engine.GameTime() - start, 1.95) << "silent for the first 2 s";
      ASSERT_TRUE(voice->clip);
      EXPECT_NE(std::find(calls.begin(), calls.end(), voice->clip.Name()), calls.end()) << voice->clip.Name();
      ++heard;
    }
    wasPlaying = playing;
  }
  // With 38 s left after the silence, gaps of 7 s leave room for five full gaps (35 s). Gaps of 3
  // s allow twelve more calls after one at 2 s, hence the upper limit of 13.
  EXPECT_GE(heard, 5) << "a call every 3 to 7 s for 38 s";
  EXPECT_LE(heard, 13);
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "")) << log.All();
}

}  // namespace
