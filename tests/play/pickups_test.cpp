// Pickups, score, gem ejection, hits, segment progress with the lava steps, and the lava climb.

#include <gtest/gtest.h>

#include "play/game_controller.h"
#include "play_scene.h"

namespace {

using fktest::PlayScene;
using fktest::Received;

// Fixture that adds the floating labels, the gem counter and the heart to the play scene. It wires
// them while the controller object is still inactive, because Start() is what runs the
// controller's creation.
class Pickups : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ten labels make the ring that the floating-text test wraps: pickups 1 to 10 use labels 0 to
    // 9 and pickup 11 comes back to label 0. They begin hidden, so an active one shows that a
    // pickup used it.
    for (int i = 0; i < 10; ++i) {
      eng::HudLabel* label = scene.Label("points" + std::to_string(i));
      label->Object().SetActive(false);
      scene.gc->pointsText.push_back(label);
    }
    gems = scene.world.engine.CreateObject("gemText", scene.canvas);
    gems->AddComponent<eng::HudLabel>();
    scene.gc->gemTextObject = gems;
    heart = scene.world.engine.CreateObject("heartBG", scene.canvas)->AddComponent<eng::HudSprite>();
    scene.gc->heartBG = heart;
    // Must stay last: fields set after this point would be missing while the controller starts up.
    scene.Start();
  }
  eng::SceneObject* Item(const std::string& name) { return scene.world.engine.CreateObject(name); }
  std::string GemText() const { return gems->GetComponent<eng::HudLabel>()->text; }

  PlayScene scene;
  eng::SceneObject* gems = nullptr;
  eng::HudSprite* heart = nullptr;
};

// The fifth can pays out and empties the counter. At health 4 it gives a heart (4 to 5, no gems);
// at 5 the health stays and 50 gems are added.
TEST_F(Pickups, FifthCanRaisesHealthOrGivesGemsAtFullHealth) {
  struct Case {
    int health;
    int healthAfter;
    int gemsAfter;
    const char* message;
  };
  const Case cases[] = {{4, 5, 0, "+1 HEALTH INCREASE!"}, {5, 5, 50, "FULL HEALTH, +50 GEMS!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.health);
    // Both cases share one scene, so the counters are put back by hand before the cans are
    // collected.
    scene.gc->playerHealth = c.health;
    scene.gc->gemsCollected = 0;
    scene.gc->qtcCollected = 0;
    eng::SceneObject* can = Item("QTC_hanging");
    // Four cans must only count; the payout belongs to the fifth, which takes the counter from 4
    // to 0.
    for (int i = 0; i < 4; ++i) scene.gc->AddCollectedItem(can);
    EXPECT_EQ(scene.gc->qtcText->text, "4");
    scene.gc->AddCollectedItem(can);
    EXPECT_EQ(scene.gc->playerHealth, c.healthAfter);
    EXPECT_EQ(scene.gc->healthText->text, std::to_string(c.healthAfter));
    EXPECT_EQ(scene.gc->gemsCollected, c.gemsAfter);
    // The stored gem count has to follow the one in memory: 0 after the first case, 50 after the
    // second.
    EXPECT_EQ(scene.Prefs().GetInt("gems", 0), c.gemsAfter);
    EXPECT_EQ(scene.gc->qtcCollected, 0);
    EXPECT_EQ(scene.gc->qtcText->text, "0");
    EXPECT_EQ(scene.shortBox->theText->text, c.message);
    scene.RunSeconds(1.5f);
  }
}

// Six names go in and four are counted. The last counted one shows 10, which leaves 8 of the 18
// gems for the other three.
TEST_F(Pickups, GemsCountByColourAndUnknownNamesAreIgnored) {
  for (const char* name : {"gemRed", "gemGreen", "gemBlue", "gemYellow", "gemPurple", "QTC"}) {
    scene.gc->AddCollectedItem(Item(name));
  }
  EXPECT_EQ(scene.gc->gemsCollected, 18);
  EXPECT_EQ(scene.Prefs().GetInt("gems", 0), 18);
  EXPECT_EQ(GemText(), "18");
  EXPECT_EQ(scene.gc->currentPointsText, 3);  // one floating text per counted pickup
  EXPECT_EQ(scene.gc->pointsText[3]->text, "+10 GEMS");
}

TEST_F(Pickups, FloatingTextsAreUsedInTurnAndHideAfterASecond) {
  eng::SceneObject* gem = Item("gemRed");
  // The same object can be collected again and again, since the pickup goes by its name. No frame
  // runs in between, so the first label is still showing when its turn comes round again.
  for (int i = 0; i < 11; ++i) scene.gc->AddCollectedItem(gem);
  EXPECT_EQ(scene.gc->currentPointsText, 0);  // the eleventh reuses label 0
  EXPECT_TRUE(scene.gc->pointsText[0]->Object().ActiveSelf());
  // Read before any frame has run, so this is the scale the label gets at the moment of reuse.
  EXPECT_EQ(scene.gc->pointsText[0]->Object().GetTransform().LocalScale(), eng::Vector3(0.2f, 0.2f, 1));
  scene.RunSeconds(1.1f);
  for (const auto& label : scene.gc->pointsText) EXPECT_FALSE(label->Object().ActiveSelf());
}

TEST_F(Pickups, ScoreIsScaledByTheModeFactorAndSubmittedAsPoints) {
  // The target lies far above the 200 points earned here, so the progress can be read as a plain
  // running total.
  scene.Prefs().SetInt("taskType2", 16);
  scene.Prefs().SetInt("taskQuantity2", 100000);
  auto* missions = scene.world.engine.CreateObject("missions")->AddComponent<fk::Missions>();
  scene.gc->missionsScript = missions;
  scene.gc->scoreFactor = 2;
  scene.gc->AddToScore(100);
  EXPECT_EQ(scene.gc->score, 200);
  EXPECT_EQ(scene.gc->scoreText->text, "200");
  // Progress of 200 rather than 100 shows that the mission receives the points after the factor of
  // 2 is applied.
  EXPECT_EQ(scene.Prefs().GetInt("task2Progress", 0), 200);
}

// Gems come from a fixed pool that is used in turn. The pool holds colliders, while the test keeps
// the objects beside it to check which one was taken.
TEST_F(Pickups, EleventhSpawnedGemOfAColourReusesTheFirst) {
  std::vector<eng::SceneObject*> pool;
  for (int i = 0; i < 10; ++i) {
    eng::SceneObject* gem = Item("gemBlue" + std::to_string(i));
    gem->AddComponent<fktest::MessageProbe>();
    gem->SetActive(false);
    scene.gc->blueGemObject.push_back(gem->AddComponent<eng::BoxCollider>());
    pool.push_back(gem);
  }
  for (int i = 0; i < 10; ++i) scene.gc->SpawnGem(2, {1, 2, 0}, 3);
  // Switched off by hand so that becoming active again can only come from the eleventh spawn. The
  // log is cleared for the same reason: the first ten spawns sent messages too.
  pool[0]->SetActive(false);
  Received().clear();
  scene.gc->SpawnGem(2, {5, 6, 0}, -2);
  EXPECT_TRUE(pool[0]->ActiveSelf());
  EXPECT_EQ(pool[0]->GetTransform().Position(), eng::Vector3(5, 6, 0));
  EXPECT_EQ(Received(), (std::vector<std::string>{"gemBlue0:AnimateGem -2"}));
  eng::LogCapture log;
  // Neither colour has gems in this scene, so each request should end in a log entry and not in a
  // spawn.
  scene.gc->SpawnGem(4, {0, 0, 0}, 0);
  scene.gc->SpawnGem(0, {0, 0, 0}, 0);  // an empty pool
  EXPECT_EQ(log.Count("gameController"), 2);
}

// Going from 2 to 1 turns the heart red at once, before a frame runs. It is white after 0.4 s and
// red again about a third of a second later.
TEST_F(Pickups, HeartFlashesAtOneHealthAndStopsWhenHealthRises) {
  scene.gc->playerHealth = 2;
  scene.gc->AddPlayerHit();
  EXPECT_FALSE(scene.gc->undamaged);
  EXPECT_EQ(scene.gc->healthText->text, "1");
  EXPECT_EQ(heart->GetColor(), eng::Color(1, 0, 0, 1));
  scene.RunSeconds(0.4f);
  EXPECT_EQ(heart->GetColor(), eng::Color::White());
  scene.RunSeconds(0.33f);
  EXPECT_EQ(heart->GetColor(), eng::Color(1, 0, 0, 1));
  // Health is raised through the field, not through a pickup, so the flashing has to notice the
  // new value by itself.
  scene.gc->playerHealth = 2;
  scene.RunSeconds(0.4f);
  EXPECT_EQ(heart->GetColor(), eng::Color::White());
}

// One hit at health 1 starts two timelines: the vignette is back to zero by about 0.85 s, and the
// lose menu opens between there and about 1.05 s.
TEST_F(Pickups, HitPulsesTheVignetteBackToZeroAndDeathOpensTheLoseMenu) {
  auto* volume = scene.world.engine.CreateObject("volume")->AddComponent<eng::PostProcessVolume>();
  scene.gc->postProcessVolume = volume;
  eng::SceneObject* menu = scene.world.engine.CreateObject("loseMenu");
  menu->SetActive(false);
  scene.gc->loseMenu = menu;
  scene.gc->playerHealth = 1;
  scene.gc->AddPlayerHit();
  scene.RunSeconds(0.1f);
  EXPECT_NEAR(volume->GetVignette().intensity, 0.6f, 0.05f);
  scene.RunSeconds(0.75f);
  EXPECT_FLOAT_EQ(volume->GetVignette().intensity, 0.0f);
  EXPECT_FALSE(menu->ActiveSelf());
  scene.RunSeconds(0.2f);  // 1 s after the last heart
  EXPECT_TRUE(menu->ActiveSelf());
}

// ---- segment progress and the lava ----------------------------------------------------------

struct ProgressWorld {
  // The level number goes into the preferences before Start(), so that it is there when the
  // controller starts. The segments go in afterwards, replacing what the start-up left in the
  // array. Segments 0 and 1 are shown, 2 to 8 hidden.
  void Build(int level) {
    scene.Prefs().SetInt("activeWorld", level);
    scene.Start();
    scene.gc->levelObjectsArray.clear();  // the empty run's top-piece slot
    for (int i = 0; i <= 8; ++i) {
      eng::SceneObject* s = scene.world.engine.CreateObject("segment" + std::to_string(i));
      s->SetActive(i < 2);
      scene.gc->levelObjectsArray.push_back(s);
    }
    base = scene.world.engine.CreateObject("base");
    scene.gc->baseLevel = base;
    lava = scene.world.engine.CreateObject("lava");
    scene.gc->lavaLayer = lava;
    scene.gc->gameActive = true;
  }
  bool Shown(int i) const { return scene.gc->levelObjectsArray[static_cast<size_t>(i)]->ActiveSelf(); }
  PlayScene scene;
  eng::SceneObject* base = nullptr;
  eng::SceneObject* lava = nullptr;
};
class Progress : public ::testing::Test, public ProgressWorld {};

TEST_F(Progress, FirstSegmentOnlyShowsTheOneAbove) {
  Build(11);
  scene.gc->UpdateLevelSegments(1);
  EXPECT_TRUE(Shown(2));
  EXPECT_FALSE(Shown(3));
  EXPECT_EQ(lava->GetTransform().Position(), eng::Vector3(0, 0, 0));
  scene.gc->UpdateLevelSegments(1);  // never twice, never back
  scene.gc->UpdateLevelSegments(0);
  EXPECT_EQ(scene.gc->levelStatus, 1);
}

// A step to segment 2 puts the lava at 35 at once and lifts it to 43 (28 * 2 - 13) in about two
// seconds. The base stays visible during the rise and goes once it is over; whether segment 0 goes
// too depends on the level.
TEST(ProgressLava, StepRisesThenHidesTheOldSegmentsByWorld) {
  struct Case {
    int level;
    bool segment0Hidden;
  };
  for (const Case& c : {Case{11, true}, Case{42, false}}) {
    SCOPED_TRACE(c.level);
    // A new world for each case, because levelStatus does not go back and a second step to 2 would
    // do nothing.
    ProgressWorld fixture;
    fixture.Build(c.level);
    fixture.scene.gc->UpdateLevelSegments(2);
    EXPECT_TRUE(fixture.Shown(3));
    EXPECT_EQ(fixture.lava->GetTransform().Position(), eng::Vector3(0, 35, 1));
    fixture.scene.RunSeconds(1.0f);
    EXPECT_TRUE(fixture.base->ActiveSelf());
    fixture.scene.RunSeconds(1.1f);
    EXPECT_NEAR(fixture.lava->GetTransform().Position().y, 43, 1e-3);
    EXPECT_FALSE(fixture.base->ActiveSelf());
    EXPECT_EQ(!fixture.Shown(0), c.segment0Hidden);
  }
}

TEST_F(Progress, BossLevelHidesAtOnceWithoutALavaStep) {
  Build(24);
  // No frame runs before the checks, so segment 1 must be hidden within the call itself.
  scene.gc->UpdateLevelSegments(3);
  EXPECT_TRUE(Shown(4));
  EXPECT_FALSE(Shown(1));
  EXPECT_EQ(lava->GetTransform().Position(), eng::Vector3(0, 0, 0));
  // Inside a bonus room a step is refused, so the status stays at 3.
  scene.gc->bonusRoomActive = true;
  scene.gc->UpdateLevelSegments(4);
  EXPECT_EQ(scene.gc->levelStatus, 3);
}

TEST_F(Progress, LavaClimbKeepsUpWithThePlayerAndKillsAtTheDeathPoint) {
  Build(14);
  eng::SceneObject* camera = scene.world.engine.CreateObject("Main Camera");
  camera->AddComponent<fktest::MessageProbe>();
  eng::SceneObject* death = scene.world.engine.CreateObject("deathPoint", lava);
  // As a child of the lava, the death point stays one unit above it: at about 9 when the lava is
  // at 8.
  death->GetTransform().SetLocalPosition({0, 1, 0});
  scene.gc->deathPoint = death;
  scene.player->GetTransform().SetPosition({0, 10, 0});
  Received().clear();
  scene.gc->RaiseLavaNow();
  scene.gc->RaiseLavaNow();  // a second trigger does nothing
  EXPECT_EQ(Received(), (std::vector<std::string>{"Main Camera:ShakeCamera"}));
  scene.world.engine.RunFrames(3);
  // The lava never trails the player by more than 2 units.
  EXPECT_NEAR(lava->GetTransform().Position().y, 8, 0.1f);
  EXPECT_TRUE(scene.gc->gameActive);
  // 8.5 is below the death point at about 9, so the player dies although still above the lava's
  // own position.
  scene.player->GetTransform().SetPosition({0, 8.5f, 0});
  scene.world.engine.RunFrames(3);
  EXPECT_FALSE(scene.gc->gameActive);
  EXPECT_EQ(scene.gc->playerHealth, 0);
  EXPECT_EQ(Received().back(), "Player:DeathByRisingLava");
  const float y = lava->GetTransform().Position().y;
  scene.world.engine.RunFrames(3);
  EXPECT_FLOAT_EQ(lava->GetTransform().Position().y, y);  // the climb ended with play
}

}  // namespace
