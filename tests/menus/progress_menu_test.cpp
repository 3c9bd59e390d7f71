// The progress menu from its scene data: the map, the checkpoint, the pages, the gem shop,
// the score review and the start of the next level.

#include <gtest/gtest.h>

#include <string>

#include "menu_world.h"
#include "menus/progress_menu.h"
#include "menus/score_review_controller.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"
#include "platform/render/sprite_renderer.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// Serves the tests that follow one visit to the menu. A test calls Open first, since menu is null
// until then. The table tests build a fresh MenuWorld for each row, so that values stored by one
// row can't reach the next.
class ProgressMenuTest : public ::testing::Test {
 protected:
  // Stores the level code and the mode before the load, because the menu draws its map and decides
  // on its checkpoint from them as it starts. A failed ASSERT returns from Open alone, so the
  // calling test goes on with menu still null.
  void Open(int code, const char* mode = "normal") {
    world.Prefs().SetInt("activeWorld", code);
    world.Prefs().SetString("gameMode", mode);
    ASSERT_EQ(world.Load("02 progressMenu"), "");
    world.engine.RunFrame();
    menu = world.Get<fk::ProgressMenu>("progressMenu");
    ASSERT_NE(menu, nullptr);
  }
  std::string Text(const char* name) { return world.Get<eng::HudLabel>(name)->text; }
  bool Lit(const std::string& name) { return world.Get<eng::SpriteRenderer>(name)->GetColor().r == 1.0f; }
  bool Shown(const char* name) { return world.engine.Find(name) != nullptr; }
  int Int(const char* key, int fallback = -1) { return world.Prefs().GetInt(key, fallback); }

  MenuWorld world;
  fk::ProgressMenu* menu = nullptr;
};

// The tens digit of a code is the world and the units digit the section: 34 is the jungle, section
// 4. Its marker index is (3 - 1) * 4 + (4 - 1) = 11, so markers 0 to 10 are lit at first and
// currentButton ends at 11.
TEST(ProgressMenuScene, DrawsTheMapOfTheLevelCodeAndFlashesTheWayToTheCurrentMarker) {
  struct Case {
    int code;
    const char* location;
    const char* section;
    int litMarkers, litLines;  // before the flashes
    int markerAfter, lineAfter;
  };
  const Case cases[] = {
      {11, "UNDERGROUND", "Section: 1", 0, 0, 0, -1},  {12, "UNDERGROUND", "Section: 2", 1, 0, 1, 0},
      {14, "UNDERGROUND", "Section: 4", 3, 3, 3, 4},   {21, "CANYON", "Section: 1", 4, 5, 4, 6},
      {34, "JUNGLE", "Section: 4", 11, 20, 11, 21},    {44, "SPACESHIP", "Section: 4", 15, 26, 15, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    MenuWorld fresh;
    fresh.Prefs().SetInt("activeWorld", c.code);
    ASSERT_EQ(fresh.Load("02 progressMenu"), "");
    fresh.engine.RunFrame();
    auto* m = fresh.Get<fk::ProgressMenu>("progressMenu");
    EXPECT_EQ(fresh.Get<eng::HudLabel>("locationText")->text, c.location);
    EXPECT_EQ(fresh.Get<eng::HudLabel>("sectionText")->text, c.section);
    // Lit means a red channel of exactly 1, so a sprite part way through a tint counts as unlit.
    auto lit = [&](const char* prefix, int i) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%02d", prefix, i);
      return fresh.Get<eng::SpriteRenderer>(name)->GetColor().r == 1.0f;
    };
    for (int i = 0; i < 16; ++i) EXPECT_EQ(lit("marker", i), i < c.litMarkers) << "marker " << i;
    for (int i = 0; i < 27; ++i) EXPECT_EQ(lit("line", i), i < c.litLines) << "line " << i;
    fresh.RunSeconds(0.6);
    EXPECT_EQ(fresh.engine.Find("introPlayer") != nullptr, c.code == 11);
    EXPECT_EQ(fresh.engine.Find("mapPlayer") != nullptr, c.code != 11);
    fresh.RunSeconds(2.0);
    EXPECT_EQ(m->currentButton, c.markerAfter);
    EXPECT_EQ(m->currentLine, c.lineAfter);
  }
}

// Easy saves in both of its rows, even in mid-world at 13. Normal saves at 21 and 31, the first
// section of a world, but not at 22, and hard saves nothing even at 21. Without a stored health
// the checkpoint gets 10 in easy and 5 in normal; otherwise it gets the stored 7.
TEST(ProgressMenuScene, TakesTheCheckpointByMode) {
  struct Case {
    const char* mode;
    int code;
    bool health;  // whether "health" is stored (7) or missing
    // The hard row looks at the normal keys, so it shows that a hard game leaves the normal
    // checkpoint alone.
    const char* prefix;
    int savedHealth;  // -1: no checkpoint written
  };
  const Case cases[] = {
      {"easy", 13, false, "easySaved", 10}, {"easy", 12, true, "easySaved", 7},
      {"normal", 21, false, "normalSaved", 5}, {"normal", 31, true, "normalSaved", 7},
      {"normal", 22, true, "normalSaved", -1}, {"hard", 21, true, "normalSaved", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.code));
    MenuWorld fresh;
    if (c.health) fresh.Prefs().SetInt("health", 7);
    fresh.Prefs().SetInt("gems", 120);
    fresh.Prefs().SetInt("score", 9000);
    fresh.Prefs().SetInt("activeWorld", c.code);
    fresh.Prefs().SetString("gameMode", c.mode);
    ASSERT_EQ(fresh.Load("02 progressMenu"), "");
    fresh.engine.RunFrame();
    const std::string p = c.prefix;
    EXPECT_EQ(fresh.Prefs().GetInt(p + "Health", -1), c.savedHealth);
    if (c.savedHealth >= 0) {
      EXPECT_EQ(fresh.Prefs().GetInt(p + "Progress", -1), c.code);
      EXPECT_EQ(fresh.Prefs().GetInt(p + "Gems", -1), 120);
      EXPECT_EQ(fresh.Prefs().GetInt(p + "Score", -1), 9000);
    } else {
      EXPECT_FALSE(fresh.Prefs().HasKey(p + "Progress"));
    }
    EXPECT_FALSE(fresh.Prefs().HasKey("hardSavedHealth"));
  }
}

// A bad or missing code is played as 11, which easy mode would save at once. An earlier save at 23
// with health 8 must survive that; with no earlier save, 11 and the current health are written.
TEST(ProgressMenuScene, ADamagedLevelCodeNeverOverwritesAGoodCheckpoint) {
  struct Case {
    const char* what;
    bool stored;  // a damaged "activeWorld" is stored; otherwise there is none
    bool savedBefore;
    int progressAfter;
  };
  const Case cases[] = {
      {"damaged code, good easy save", true, true, 23},
      {"missing code, good easy save", false, true, 23},
      {"damaged code, nothing saved yet", true, false, 11},  // the default harms nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWorld fresh;
    fresh.Prefs().SetString("gameMode", "easy");
    if (c.stored) fresh.Prefs().SetInt("activeWorld", 97);
    if (c.savedBefore) {
      fresh.Prefs().SetInt("easySavedProgress", 23);
      fresh.Prefs().SetInt("easySavedHealth", 8);
    }
    // The current health 3 differs from the saved 8, so an overwritten checkpoint can't pass for
    // an untouched one.
    fresh.Prefs().SetInt("health", 3);
    ASSERT_EQ(fresh.Load("02 progressMenu"), "");
    fresh.engine.RunFrame();
    EXPECT_EQ(fresh.Prefs().GetInt("easySavedProgress", -1), c.progressAfter);
    EXPECT_EQ(fresh.Prefs().GetInt("easySavedHealth", -1), c.savedBefore ? 8 : 3);
  }
}

// Choosing to play shows the overlay at once and makes the real change about half a second later.
// The two runs bracket that moment: at 0.45 s the time bonus is still 300, and by 0.55 s it is 0,
// atGameStart is stored and the world scene has been requested.
TEST(ProgressMenuScene, PlayingTheNextLevelLoadsItsWorldSceneAfterTheLoadingOverlay) {
  struct Case {
    int code;
    const char* atGameStart;
  };
  for (const Case c : {Case{12, "loadLevels"}, Case{13, "loadLevels"}, Case{14, "shuffleLevels"}, Case{21, "shuffleLevels"}}) {
    SCOPED_TRACE(c.code);
    MenuWorld fresh;
    fresh.Prefs().SetInt("activeWorld", c.code);
    fresh.Prefs().SetInt("timeBonus", 300);
    ASSERT_EQ(fresh.Load("02 progressMenu"), "");
    fresh.engine.RunFrame();
    fresh.Get<fk::ProgressMenu>("progressMenu")->SelectPlayNextLevel();
    EXPECT_NE(fresh.engine.Find("loadingGroupObject"), nullptr);
    fresh.RunSeconds(0.45);
    EXPECT_EQ(fresh.Prefs().GetInt("timeBonus"), 300);
    // Capturing starts just before the load is due, so messages from loading the menu itself can't
    // satisfy the check below.
    eng::LogCapture log;
    fresh.RunSeconds(0.1);
    EXPECT_EQ(fresh.Prefs().GetInt("timeBonus"), 0);
    EXPECT_EQ(fresh.Prefs().GetString("atGameStart"), c.atGameStart);
    // The world scenes belong to level play; the request is what this menu decides.
    const std::string scene = c.code < 20 ? "03 underground" : "04 canyon";
    // Without level play's components a shipped world scene fails to build, naming its file.
    EXPECT_TRUE(fresh.engine.ActiveSceneName() == scene || log.Contains("\"" + scene + "\"") ||
                log.Contains("/" + scene + ".json"))
        << scene;
  }
}

// The script's numbers are frames counted from the call, and the runs stop between its events: 2 +
// 8 frames cover the held key, 3 more the tap at 12 and 2 more the tap at 14. The selection goes
// 0, 1, 2, 1.
TEST_F(ProgressMenuTest, KeyboardSelectWaitsHalfASecondAndADirectionMovesOncePerPress) {
  Open(12);
  ASSERT_EQ(world.Script(At(world, 0, "tap Space") + At(world, 2, "down DownArrow") + At(world, 10, "up DownArrow") +
                         At(world, 12, "tap DownArrow") + At(world, 14, "tap UpArrow")),
            "");
  world.engine.RunFrames(2);
  EXPECT_EQ(menu->menuMode, fk::ProgressMenu::MenuModes::ProgressMenu) << "a select within 0.5 s is ignored";
  EXPECT_EQ(menu->currentSelection, 0);
  world.engine.RunFrames(8);
  EXPECT_EQ(menu->currentSelection, 1) << "held down moves once";
  world.engine.RunFrames(3);
  EXPECT_EQ(menu->currentSelection, 2);
  world.engine.RunFrames(2);
  EXPECT_EQ(menu->currentSelection, 1);
  EXPECT_TRUE(Shown("playHighlight1"));
  EXPECT_FALSE(Shown("playHighlight0"));
  // Up from the first entry wraps to the last.
  ASSERT_EQ(world.Script(At(world, 0, "tap UpArrow") + At(world, 2, "tap UpArrow")), "");
  // From entry 1 the first tap reaches 0 and the second wraps to 4, so there are five entries.
  world.engine.RunFrames(3);
  EXPECT_EQ(menu->currentSelection, 4);
}

TEST_F(ProgressMenuTest, SubPagesHideTheTopTextsForGood) {
  Open(22);
  menu->SelectMissionDetails();
  EXPECT_TRUE(Shown("missionMenu"));
  EXPECT_FALSE(Shown("topTextGroup"));
  menu->HideMissionMenu();
  EXPECT_TRUE(Shown("playMenu"));
  EXPECT_FALSE(Shown("missionMenu"));
  // 21 stands for all missions done. It is stored while the menu is open, so the page must be
  // chosen anew from the stored number at each opening.
  world.Prefs().SetInt("currentMission", 21);
  menu->SelectMissionDetails();
  EXPECT_TRUE(Shown("missionCompleteMenu"));
  menu->HideMissionMenu();
  menu->SelectCustomizeFuzzlet();
  EXPECT_TRUE(Shown("customizeMenu"));
  menu->SelectCustomizeMenuSelection();
  EXPECT_FALSE(Shown("customizeMenu"));
  EXPECT_EQ(menu->menuMode, fk::ProgressMenu::MenuModes::ProgressMenu);
  EXPECT_FALSE(Shown("topTextGroup"));
  menu->SelectReturnToMainMenu();
  world.engine.RunFrame();
  EXPECT_EQ(world.engine.ActiveSceneName(), "01 mainMenu");
}

// One visit to the shop: what is stored before it and what must be stored after. -1 means a
// missing key on both sides, so a row can start without a count and demand that none appears.
struct Purchase {
  const char* what;
  int entry;  // 0 heart, 1 shield, 2 sonic attack
  int code;
  const char* mode;
  int gems, health, healthMax, shield, sonic;  // -1: not stored
  int gemsAfter, itemAfter;
  int checkpointItem;  // -1: no checkpoint key written
};

// A sale needs 50 gems and a count below its limit: with exactly 50, health goes from 3 to 4 and
// the gems to 0, while 49 buy nothing. A missing shield count blocks the sale and stays missing.
// In easy and normal a purchase also puts the new count into the checkpoint.
TEST(ProgressMenuScene, TheGemShopSellsForFiftyGemsWithinTheLimits) {
  const Purchase cases[] = {
      {"exactly 50 gems buy a heart", 0, 23, "normal", 50, 3, 5, 0, 0, 0, 4, 4},
      {"49 gems buy nothing", 0, 23, "normal", 49, 3, 5, 0, 0, 49, 3, -1},
      {"full health", 0, 23, "normal", 10, 5, 5, 0, 0, 10, 5, -1},
      {"a shield in easy", 1, 12, "easy", 100, 5, 5, 2, 0, 50, 3, 3},
      {"five shields", 1, 12, "easy", 0, 5, 5, 5, 0, 0, 5, -1},
      {"a missing shield count reads as full", 1, 12, "easy", 100, 5, 5, -1, 0, 100, -1, -1},
      {"a sonic attack in hard writes no checkpoint", 2, 22, "hard", 60, 5, 5, 0, 1, 10, 2, -1},
      {"no sonic attacks on the last level", 2, 44, "normal", 500, 5, 5, 0, 0, 500, 0, -1},
  };
  const char* itemKeys[] = {"health", "shield", "sonicAttack"};
  const char* savedKeys[] = {"Health", "Shield", "SonicAttack"};
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.what);
    MenuWorld fresh;
    auto set = [&](const char* key, int v) {
      if (v >= 0) fresh.Prefs().SetInt(key, v);
    };
    set("gems", c.gems), set("health", c.health), set("healthMax", c.healthMax), set("shield", c.shield),
        set("sonicAttack", c.sonic);
    fresh.Prefs().SetInt("activeWorld", c.code);
    fresh.Prefs().SetString("gameMode", c.mode);
    fresh.Prefs().SetInt("currentMission", 4);  // task 1 spends gems
    ASSERT_EQ(fresh.Load("02 progressMenu"), "");
    fresh.engine.RunFrame();
    auto* m = fresh.Get<fk::ProgressMenu>("progressMenu");
    m->SelectSpendGems();
    // Entering the scene in easy mode has already written a checkpoint, so the item keys are
    // deleted here and can come back only through the purchase. The saved gems stay: entry stored
    // 100 for the easy sale, so finding 50 later shows that the purchase updated them.
    fresh.Prefs().DeleteKey("easySavedShield");
    fresh.Prefs().DeleteKey("easySavedHealth");
    fresh.Prefs().DeleteKey("normalSavedHealth");
    const int spentBefore = fresh.Prefs().GetInt("task1Progress");
    switch (c.entry) {
      case 0: m->SelectBuyHealth(); break;
      case 1: m->SelectBuyShield(); break;
      default: m->SelectBuySonicAttack(); break;
    }
    EXPECT_EQ(fresh.Prefs().GetInt("gems", -1), c.gemsAfter);
    EXPECT_EQ(fresh.Prefs().GetInt(itemKeys[c.entry], -1), c.itemAfter);
    const std::string prefix = std::string(c.mode) == "easy" ? "easySaved" : "normalSaved";
    EXPECT_EQ(fresh.Prefs().GetInt(prefix + savedKeys[c.entry], -1), c.checkpointItem);
    const bool bought = c.gemsAfter != c.gems;
    if (bought && std::string(c.mode) != "hard") {
      EXPECT_EQ(fresh.Prefs().GetInt(prefix + "Gems", -1), c.gemsAfter);
    }
    EXPECT_EQ(fresh.Prefs().GetInt("task1Progress") - spentBefore, bought ? 50 : 0);
    EXPECT_EQ(fresh.Get<eng::HudLabel>("gemsAvailableText")->text, "GEMS AVAILABLE: " + std::to_string(c.gems < 0 ? 0 : c.gemsAfter));
  }
}

class ScoreReview : public ::testing::Test {
 protected:
  // Uses EXPECT because gtest's fatal assertions need a function that returns void; the tests
  // check the returned pointer instead. Scores must be stored before this call, as it loads the
  // scene.
  fk::ScoreReviewController* Start(bool continued) {
    world.Prefs().SetBool("showScore", true);
    world.Prefs().SetBool("continueGame", continued);
    EXPECT_EQ(world.Load("02 progressMenu"), "");
    world.engine.RunFrame();
    return world.Get<fk::ScoreReviewController>("scoringGroup");
  }
  std::string Text(const char* name) { return world.Get<eng::HudLabel>(name)->text; }
  MenuWorld world;
};

TEST_F(ScoreReview, AContinuedGameIsGreetedWithItsTotal) {
  world.Prefs().SetInt("score", 4200);
  world.Prefs().SetInt("scoreThisLevel", 1000);
  ASSERT_NE(Start(true), nullptr);
  EXPECT_EQ(Text("scoreText"), "TOTAL SCORE: 4200");
  EXPECT_EQ(Text("categoryText"), "CONTINUING THE GAME.");
  EXPECT_EQ(Text("bonusCenterText"), "GOOD LUCK!");
  // One showing uses up both flags. With the fallback true a deleted key would fail as well, so
  // they must be stored as false.
  EXPECT_FALSE(world.Prefs().GetBool("continueGame", true));
  EXPECT_FALSE(world.Prefs().GetBool("showScore", true));
}

// The total starts at scorePreBonus and takes in one amount after another: 500 + 1000 points =
// 1500, + 15 for time = 1515, + 400 + 200 = 2115.
TEST_F(ScoreReview, CountsThePointsAndEachBonusIntoTheTotal) {
  world.Prefs().SetInt("scorePreBonus", 500);
  world.Prefs().SetInt("scoreThisLevel", 1000);
  world.Prefs().SetInt("time", 95);
  world.Prefs().SetInt("timeBonus", 15);  // below 20: goes in at once
  world.Prefs().SetInt("undamagedBonus", 400);
  world.Prefs().SetInt("sonicAttackBonus", 200);
  fk::ScoreReviewController* review = Start(false);
  ASSERT_NE(review, nullptr);
  EXPECT_EQ(Text("categoryText"), "POINTS SCORED");
  EXPECT_EQ(Text("bonusText"), "POINTS:");
  // At 50 a step the 1000 points need 20 steps, so five frames past the first second catch the
  // total part way.
  world.RunSeconds(1.0);
  world.engine.RunFrames(5);
  EXPECT_GT(review->score, 500);
  EXPECT_LT(review->score, 1500);
  EXPECT_EQ((review->score - 500) % 50, 0) << "50 a physics step";
  world.RunSeconds(0.4);
  EXPECT_EQ(Text("categoryText"), "TIME TAKEN: 95");
  EXPECT_EQ(Text("bonusText"), "TIME BONUS:");
  world.RunSeconds(1.7);
  EXPECT_EQ(Text("categoryText"), "NO DAMAGE TAKEN!");
  EXPECT_EQ(review->score, 1515);
  world.RunSeconds(5.0);
  EXPECT_EQ(review->score, 2115);
  EXPECT_EQ(Text("scoreText"), "TOTAL SCORE: 2115");
  EXPECT_EQ(Text("categoryText"), "GREAT JOB!");
  EXPECT_EQ(Text("bonusCenterText"), "KEEP GOING!!!");
  EXPECT_FALSE(review->transferringPoints);
}

// With nothing stored, each stage shows a consoling text in place of a count, and must still hand
// over to the next: no points at once, no bonus after a second, the closing words a second later.
TEST_F(ScoreReview, ALevelWithoutPointsOrBonusesSaysSorry) {
  ASSERT_NE(Start(false), nullptr);
  EXPECT_EQ(Text("bonusCenterText"), "SORRY, NO POINTS.");
  world.RunSeconds(1.05);
  EXPECT_EQ(Text("bonusCenterText"), "SORRY, NO BONUS.");
  EXPECT_EQ(Text("bonusValueText"), "POINTS:");
  world.RunSeconds(1.0);
  EXPECT_EQ(Text("categoryText"), "SORRY, NO BONUSES.");
  EXPECT_EQ(Text("bonusCenterText"), "KEEP TRYING!");
}

}  // namespace
