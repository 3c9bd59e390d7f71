// The clock, the level-complete bonus, the exit, the lose menu and the final boss's two ends.

#include <gtest/gtest.h>

#include "common/stored_keys.h"
#include "platform/render/sprite_renderer.h"
#include "play/game_controller.h"
#include "play_scene.h"

namespace {

using fk::GameController;
using fktest::PlayScene;

// A level number holds the world in its tens digit and the section in its units digit, so 23 is
// section 3 of world 2. The table pins both sides of a bracket edge: in level 11, 49.9 s earns
// 4000 but exactly 50.0 s already falls to 2500. Play outside normal mode pays double, as the 8000
// for the same 49.9 s shows. Section 4 levels (14, 44) and world 5 earn nothing however quick the
// run was.
TEST(LevelBonus, TimeBonusColumnsByWorldAndMode) {
  struct Case {
    int level;
    float seconds;
    bool normal;
    int bonus;
  };
  const Case cases[] = {
      {11, 49.9f, true, 4000}, {11, 49.9f, false, 8000}, {11, 50.0f, true, 2500}, {13, 119.9f, true, 50},
      {12, 120.0f, true, 0},   {23, 80.0f, false, 1000}, {31, 65.0f, true, 2250}, {43, 0.0f, false, 20000},
      {14, 10.0f, true, 0},    {44, 10.0f, true, 0},     {51, 10.0f, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " in " + std::to_string(c.seconds) + " s");
    EXPECT_EQ(GameController::TimeBonusFor(c.level, c.seconds, c.normal), c.bonus);
  }
  // Unlike the time bonus, the item bonus is still paid on level 14, and it doubles outside normal
  // mode. Level 44 pays none, and a number below the first world, such as 7, gives 0 as well.
  EXPECT_EQ(GameController::ItemBonusFor(14, true), 400);
  EXPECT_EQ(GameController::ItemBonusFor(43, false), 2000);
  EXPECT_EQ(GameController::ItemBonusFor(44, true), 0);
  EXPECT_EQ(GameController::ItemBonusFor(7, true), 0);
}

TEST(LevelBonus, CompletionStoresTheReviewFiguresAndAddsTheBonuses) {
  struct Case {
    const char* mode;
    int level;
    bool hit, shield;
    int timeBonus, shieldBonus, sonicBonus, undamagedBonus;
  };
  // Easy and hard share the doubled figures. The last row sets both flags, so only the sonic
  // attack bonus is left: a hit cancels the undamaged bonus and a used shield cancels the shield
  // bonus.
  const Case cases[] = {
      {"normal", 11, false, false, 4000, 400, 400, 600},
      {"easy", 11, false, false, 8000, 800, 800, 1200},
      {"hard", 11, false, false, 8000, 800, 800, 1200},
      {"normal", 24, true, true, 0, 0, 600, 0},  // a boss level earns no time bonus
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.level));
    PlayScene scene;
    // The stored values go in before Start, so the level begins with this mode, this level and the
    // 1000 points of earlier levels.
    scene.Prefs().SetString("gameMode", c.mode);
    scene.Prefs().SetInt("activeWorld", c.level);
    scene.Prefs().SetInt("score", 1000);
    scene.Start();
    // The controller's score covers this level alone. The stored score of 1000 is the total from
    // before it, and the two are only joined on completion.
    scene.gc->score = 300;
    scene.gc->undamaged = !c.hit;
    scene.gc->shieldUsed = c.shield;
    // Moving the start back by 49.9 s stands in for playing that long. The stored time becomes 50,
    // yet the bonus must come from the unrounded time: 50.0 s would pay 2500 in place of 4000.
    scene.gc->startTime = eng::Time::time() - 49.9f;
    scene.gc->LevelCompleted();
    EXPECT_FALSE(scene.gc->gameActive);
    auto& p = scene.Prefs();
    EXPECT_TRUE(p.GetBool("showScore", false));
    EXPECT_EQ(p.GetInt("time", -1), 50);
    EXPECT_EQ(p.GetInt("timeBonus", -1), c.timeBonus);
    EXPECT_EQ(p.GetInt("shieldBonus", -1), c.shieldBonus);
    EXPECT_EQ(p.GetInt("sonicAttackBonus", -1), c.sonicBonus);
    EXPECT_EQ(p.GetInt("undamagedBonus", -1), c.undamagedBonus);
    EXPECT_EQ(p.GetInt("scorePreBonus", -1), 1000);
    EXPECT_EQ(p.GetInt("scoreThisLevel", -1), 300);
    // In the first row the bonuses make 4000 + 400 + 400 + 600 = 5400. The level score becomes
    // 5700 and the stored total 6700, while scorePreBonus and scoreThisLevel keep 1000 and 300,
    // the figures from before any bonus was added.
    const int bonuses = c.timeBonus + c.shieldBonus + c.sonicBonus + c.undamagedBonus;
    EXPECT_EQ(scene.gc->score, 300 + bonuses);
    EXPECT_EQ(p.GetInt("score", -1), 1000 + 300 + bonuses);
  }
}

TEST(LevelExit, AdvancesTheLevelAndLoadsTheNextScene) {
  // Section 4 closes a world, so 14 leads to 21 and 34 to 41, and crossing into a new world stores
  // "shuffleLevels". A step inside a world, such as 12 to 13, stores "loadLevels". Two of the
  // steps go to a cut scene instead of the progress menu: the one into world 4 and the one into
  // its last level.
  struct Case {
    int level;
    int next;
    const char* startMode;
    const char* scene;
  };
  const Case cases[] = {{14, 21, "shuffleLevels", "02 progressMenu"},
                        {12, 13, "loadLevels", "02 progressMenu"},
                        {43, 44, "loadLevels", "13_CutScene_03"},
                        {34, 41, "shuffleLevels", "12_CutScene_02"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    PlayScene scene;
    scene.Prefs().SetInt("activeWorld", c.level);
    scene.Start();
    // Each carried figure gets a different value, so a count stored under the wrong key would show
    // up below.
    scene.gc->playerHealth = 3;
    scene.gc->gemsCollected = 17;
    scene.gc->qtcCollected = 2;
    scene.gc->shieldCount = 1;
    scene.gc->sonicAttackCount = 4;
    scene.box->ShowMessage("hint", false);
    // The scene change is read from the log, so capturing has to begin before the exit does.
    eng::LogCapture log;
    scene.gc->GameOver();
    EXPECT_FALSE(PlayScene::Shown(*scene.box));  // hidden at once
    auto& p = scene.Prefs();
    EXPECT_EQ(p.GetInt("activeWorld", 0), c.next);
    EXPECT_EQ(p.GetString("atGameStart", ""), c.startMode);
    EXPECT_EQ(p.GetInt("health", 0), 3);
    EXPECT_EQ(p.GetInt("gems", 0), 17);
    EXPECT_EQ(p.GetInt("QTC", 0), 2);
    EXPECT_EQ(p.GetInt("shield", 0), 1);
    EXPECT_EQ(p.GetInt("sonicAttack", 0), 4);
    // GameOver stores its values at once but holds the scene request back for the fade: after 0.4
    // s nothing has been asked for, after 0.7 s it has.
    scene.RunSeconds(0.4f);
    EXPECT_FALSE(log.Contains(c.scene));
    scene.RunSeconds(0.3f);  // the fade ends and the scene is requested
    EXPECT_TRUE(log.Contains(c.scene)) << log.All();
  }
}

TEST(LevelExit, TheMessageNamesTheWorldSectionAndTimes) {
  // Times are written with at most seven significant digits, so 83.45679 stays whole while
  // 183.45679 is shortened to 183.4568.
  EXPECT_EQ(GameController::CompletionMessage(23, 83.45679f, 183.45679f),
            "CANYON\nSECTION 3 COMPLETED!\nTIME: 83.45679\nTOTAL: 183.4568");
  PlayScene scene;
  scene.Prefs().SetInt("activeWorld", 23);
  scene.Prefs().SetFloat("totalTime", 100);
  scene.Start();
  // LevelCompleted is not run here, so the level's time is set by hand. GameOver adds it to the
  // stored total, 100 + 83.45679, and builds the message from the new total.
  scene.gc->timeCompleted = 83.45679f;
  scene.gc->GameOver();
  EXPECT_EQ(scene.Prefs().GetString("theMessage", ""), "CANYON\nSECTION 3 COMPLETED!\nTIME: 83.45679\nTOTAL: 183.4568");
  EXPECT_FLOAT_EQ(scene.Prefs().GetFloat("totalTime", 0), 183.45679f);
}

TEST(LevelClock, ShowsWholeSecondsWhilePlayRuns) {
  PlayScene scene;
  scene.Start();
  scene.gc->gameActive = true;
  // After 2.5 s the label reads "2": the part second is dropped.
  scene.RunSeconds(2.5f);
  EXPECT_EQ(scene.gc->timeText->text, "2");
  // Only the flag is set, without going through PauseGameStatusChange, so this shows that the
  // label itself stops following the clock. A running label would have reached 3 after the extra
  // second.
  scene.gc->gamePaused = true;
  scene.RunSeconds(1.0f);
  EXPECT_EQ(scene.gc->timeText->text, "2");
}

class LoseMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Prefs().SetInt("activeWorld", 22);
    scene.Prefs().SetInt("score", 900);
    scene.Start();
    // A value of 1 or -1 binds an action to one direction of an axis and 0 binds it to a button.
    // Up and down share Axis02, so the sign is all that tells them apart.
    auto& tables = *scene.gc->gamepadTables;
    tables.j_inputVal[2] = -1;  // up: Axis02 below rest
    tables.j_inputAxis[2] = "Axis02";
    tables.j_inputVal[3] = 1;  // down: Axis02 above rest
    tables.j_inputAxis[3] = "Axis02";
    tables.j_inputVal[4] = 0;  // jump: a button
    tables.j_input[4] = kJump;
    menu = scene.world.engine.CreateObject("loseMenu");
    menu->SetActive(false);
    ok = scene.world.engine.CreateObject("ok");
    quit = scene.world.engine.CreateObject("quit");
    scene.gc->loseMenu = menu;
    scene.gc->loseOkButton = ok;
    scene.gc->loseQuitButton = quit;
    scene.gc->loseFinalScoreText = scene.Label("finalScore");
    // The final score on the menu is the stored total plus this level's points, 900 + 250 = 1150.
    scene.gc->score = 250;
    // The starting figures differ from the 5 health and 0 gems that opening the menu stores, so a
    // retry that failed to put them back would be noticed.
    scene.gc->startingHealth = 4;
    scene.gc->startingGems = 9;
  }
  void Frame() { scene.world.engine.RunFrame(); }
  const int kJump = fktest::ScriptedPad::Code("JoystickButton0");
  PlayScene scene;
  eng::SceneObject *menu = nullptr, *ok = nullptr, *quit = nullptr;
};

TEST_F(LoseMenu, OpensWithRetryAndResetsTheRunState) {
  scene.gc->ShowLoseMenu();
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_EQ(scene.gc->loseFinalScoreText->text, "Final score: 1150");
  // The retry and quit markers are looked at only after the menu has had 0.3 s to settle. The
  // other lose menu tests wait as long before they touch the pad.
  scene.RunSeconds(0.3f);
  EXPECT_TRUE(ok->ActiveSelf());
  EXPECT_FALSE(quit->ActiveSelf());
  // Opening the menu already stores the figures of a fresh run. Choosing retry later overwrites
  // them with the starting ones.
  EXPECT_EQ(scene.Prefs().GetInt("health", 0), 5);
  EXPECT_EQ(scene.Prefs().GetInt("gems", -1), 0);
}

TEST_F(LoseMenu, HeldStickFlipsOnceAndJumpQuits) {
  scene.gc->ShowLoseMenu();
  scene.RunSeconds(0.3f);
  // Holding the stick down counts as a single push. It has to return to rest for a frame before
  // the next push is taken, hence the zeros between the moves below.
  scene.pad.axes["Axis02"] = 1;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_FALSE(scene.gc->selectingRetry);
  EXPECT_TRUE(quit->ActiveSelf());
  EXPECT_FALSE(ok->ActiveSelf());
  scene.pad.axes["Axis02"] = 0;
  Frame();
  scene.pad.axes["Axis02"] = -1;
  Frame();
  EXPECT_TRUE(scene.gc->selectingRetry);
  scene.pad.axes["Axis02"] = 0;
  Frame();
  scene.pad.axes["Axis02"] = 1;
  Frame();
  scene.pad.axes["Axis02"] = 0;
  eng::LogCapture log;
  scene.pad.down = {kJump};
  // The first frame reads the press and the second lets the requested scene change be carried out,
  // which is when its name reaches the log.
  Frame();
  Frame();
  EXPECT_TRUE(log.Contains("01 mainMenu")) << log.All();
}

TEST_F(LoseMenu, RetryRestoresTheStartingRunAndReloadsTheWorld) {
  scene.gc->ShowLoseMenu();
  scene.RunSeconds(0.3f);
  eng::LogCapture log;
  // The stick is left alone, so jump confirms the entry the menu opens with, which is retry. Level
  // 22 lies in world 2, so the scene asked for is the canyon.
  scene.pad.down = {kJump};
  Frame();
  Frame();
  EXPECT_EQ(scene.Prefs().GetString("atGameStart", ""), "reloadLevels");
  EXPECT_EQ(scene.Prefs().GetInt("health", 0), 4);
  EXPECT_EQ(scene.Prefs().GetInt("gems", 0), 9);
  EXPECT_TRUE(log.Contains("04 canyon")) << log.All();
}

TEST(FinalBoss, CountdownRunningOutShowsTheExplosionThenTheLoseMenu) {
  PlayScene scene;
  scene.Prefs().SetInt("activeWorld", 44);
  eng::SceneObject* explosion = scene.world.engine.CreateObject("explosion");
  explosion->SetActive(false);
  eng::SceneObject* menu = scene.world.engine.CreateObject("loseMenu");
  menu->SetActive(false);
  scene.gc->shipExplosionGroup = explosion;
  scene.gc->loseMenu = menu;
  scene.Start();  // 30 s on the countdown, no segments
  scene.gc->gameActive = true;
  // The label counts down on this level: 10 s into the 30 s it reads 20. After 30.1 s the play is
  // over and the explosion shows, and the lose menu follows about 4 s later, so at this first
  // check it is still hidden.
  scene.RunSeconds(10.0f);
  EXPECT_EQ(scene.gc->timeText->text, "20");
  scene.RunSeconds(20.1f);
  EXPECT_FALSE(scene.gc->gameActive);
  EXPECT_TRUE(explosion->ActiveSelf());
  EXPECT_FALSE(scene.player->ActiveSelf());
  EXPECT_FALSE(menu->ActiveSelf());
  scene.RunSeconds(4.1f);
  EXPECT_TRUE(menu->ActiveSelf());
}

TEST(FinalBoss, WinAddsTheModeBonusAndPointsForTheSecondsLeft) {
  PlayScene scene;
  scene.Prefs().SetInt("activeWorld", 44);
  scene.Prefs().SetString("gameMode", "hard");
  scene.Prefs().SetInt("score", 10000);
  scene.Start();
  scene.gc->score = 777;  // the level's own points are not added
  // The 42.6 s left count as 43, at 100 points each, which makes 4300. With the 9000 of hard mode
  // and the stored 10000 the total is 23300.
  scene.gc->bossTimer = eng::Time::time() + 42.6f;
  eng::LogCapture log;
  scene.gc->GameWon();
  EXPECT_TRUE(scene.gc->gameWon);
  EXPECT_EQ(scene.Prefs().GetInt("score", 0), 10000 + 9000 + 4300);
  EXPECT_TRUE(log.Contains("Bonus total:23300"));
  // The win holds the cut scene back: it is requested between 3.0 and 3.6 s after GameWon.
  scene.RunSeconds(3.0f);
  EXPECT_FALSE(log.Contains("14_CutScene_04"));
  scene.RunSeconds(0.6f);
  EXPECT_TRUE(log.Contains("14_CutScene_04")) << log.All();
}

TEST(Fades, BlackScreenFadesInAtStartAndOutBeforeTheNextScene) {
  PlayScene scene;
  eng::SceneObject* black = scene.world.engine.CreateObject("blackScreen");
  auto* sprite = black->AddComponent<eng::SpriteRenderer>();
  black->SetActive(false);
  // The screen is handed over before Start, because the fade-in begins there and shows the object
  // by itself.
  scene.gc->blackScreen = black;
  scene.Start();
  EXPECT_TRUE(black->ActiveSelf());
  // Close to half the opacity is gone after 0.24 s, so the whole fade takes about half a second.
  // By 0.64 s the object is hidden again.
  scene.RunSeconds(0.24f);
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 0.05f);
  scene.RunSeconds(0.4f);
  EXPECT_FALSE(black->ActiveSelf());
  scene.gc->DelayFadeOut();
  EXPECT_TRUE(black->ActiveSelf());
  // After the fade-out the screen stays shown and fully opaque, so the old scene cannot be seen
  // while the next one is on its way.
  scene.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f);
}

TEST(Tutorial, LoadsTheWorldsTutorialSceneFromItsFirstLevelOnly) {
  const std::pair<int, const char*> cases[] = {{11, "07_tutorialUnderground"}, {41, "10_tutorialSpaceship"}};
  for (auto [level, sceneName] : cases) {
    PlayScene scene;
    scene.Prefs().SetInt("activeWorld", level);
    scene.Start();
    eng::LogCapture log;
    scene.gc->LoadTutorial();
    // LoadTutorial only asks for the scene. The change is carried out in the next frame, so one
    // has to run before the log is read.
    scene.world.engine.RunFrame();
    EXPECT_TRUE(log.Contains(sceneName)) << log.All();
  }
  PlayScene scene;
  scene.Prefs().SetInt("activeWorld", 12);
  scene.Start();
  scene.gc->LoadTutorial();
  // Level 12 is not the first of its world, so no request may be waiting, and this can be checked
  // without running a frame.
  EXPECT_FALSE(scene.world.engine.SceneSwitchPending());
}

}  // namespace
