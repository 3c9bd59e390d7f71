// The title menu from its scene data, and the game's flow from its first scene on.

#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/main_menu.h"
#include "platform/core/log.h"
#include "platform/hud/hud_widget.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// The fixture drives the title menu in a fixed order: a test stores preferences, Open loads the
// scene and waits until the page is ready, then scripted input or direct calls to the button
// methods change the menu. Results are read back from the menu's fields, from the preferences and
// from the name of the scene that follows. Each test gets a new fixture object, so its preferences
// start in their own temporary folder.
class TitleMenu : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves only this helper, not the test that called it. Calling it again in
  // one test reloads the scene and finds the menu anew.
  void Open() {
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.engine.RunFrame();
    menu = world.Get<fk::MainMenu>("mainMenu");
    ASSERT_NE(menu, nullptr);
    world.RunSeconds(1.4);  // the fade-in and the main page's pop-in
  }
  // Gamepad stick (the keyboard's arrows map onto it) or jump, one press each.
  void Press(const std::string& key) {
    ASSERT_EQ(world.Script(At(world, 0, "down " + key) + At(world, 2, "up " + key)), "");
    world.engine.RunFrames(4);
  }
  // The default of -1 separates a key that was never written from a stored 0, as when a restart
  // must write a score of 0.
  int Int(const char* key) { return world.Prefs().GetInt(key, -1); }

  MenuWorld world;
  // It belongs to the loaded scene, so the tests stop using it once another scene is active.
  fk::MainMenu* menu = nullptr;
};

// From 2 a step down lands on 4 and a step up from 4 lands on 2, so 3 is passed over. Down from 6
// wraps to 0, and up from 0 wraps to 6.
TEST_F(TitleMenu, TheGamepadSkipsTheHighScoresAndTheLanguageAndWraps) {
  Open();
  struct Case {
    int from;
    int by;
    int to;
  };
  for (const Case c : {Case{2, 1, 4}, Case{4, 1, 6}, Case{6, 1, 0}, Case{0, -1, 6}, Case{4, -1, 2}, Case{6, -1, 4}}) {
    // Setting the row directly makes each case independent of where the one before it ended.
    menu->mainMenuSelection = c.from;
    // The axis goes back to 0 at offset 3, and the five frames run offsets 0 to 4. The stick is
    // therefore at rest before the next case pushes it.
    ASSERT_EQ(world.Script(At(world, 0, std::string("axis Axis02 ") + (c.by > 0 ? "1" : "-1")) + At(world, 3, "axis Axis02 0")), "");
    world.engine.RunFrames(5);
    EXPECT_EQ(menu->mainMenuSelection, c.to) << c.from << (c.by > 0 ? " down" : " up");
  }
}

TEST_F(TitleMenu, AStickBoundToTheJumpSelectsOncePerPush) {
  // Jump takes the stick's negative direction and "j_up" goes to a button. Both are stored before
  // Open loads the scene.
  world.Prefs().SetString("j_jump", "Axis02 -");
  world.Prefs().SetString("j_up", "Button5");
  Open();
  eng::LogCapture log;
  // Held for half a second: the play page opens, and Easy does not start by itself.
  ASSERT_EQ(world.Script(At(world, 0, "axis Axis02 -1") + At(world, 25, "axis Axis02 0")), "");
  // 0.6 s is 30 frames, so the release at offset 25 has been played too and a repeated select
  // would have shown by now.
  world.RunSeconds(0.6);
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Play);
  EXPECT_EQ(menu->playGameSelection, 0);
  EXPECT_FALSE(world.engine.SceneSwitchPending());
  EXPECT_FALSE(log.Contains("11_CutScene_01"));
  // The next push selects Easy.
  ASSERT_EQ(world.Script(At(world, 0, "axis Axis02 -1") + At(world, 3, "axis Axis02 0")), "");
  EXPECT_EQ(world.RunUntilSceneChanges(0.5), "11_CutScene_01");
}

TEST_F(TitleMenu, EasyWithoutASavedGameStartsANewGameAtTheFirstCutScene) {
  // A value that belongs to neither result below, so finding 10 afterwards proves that the new
  // game wrote it.
  world.Prefs().SetInt("healthMax", 3);
  Open();
  menu->Pressed_MM_Button("playText");
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Play);
  menu->ButtonSelectPlayEasy();
  EXPECT_EQ(Int("health"), 10);
  EXPECT_EQ(Int("healthMax"), 10);
  EXPECT_EQ(world.Prefs().GetString("gameMode"), "easy");
  // The default is the opposite of the expected value, so a missing key fails the check as well.
  EXPECT_FALSE(world.Prefs().GetBool("continueGame", true));
  EXPECT_EQ(Int("easySavedProgress"), 11);
  // When the time runs out, the helper returns the scene it started in, so a switch that never
  // happens fails here with the title menu's name.
  EXPECT_EQ(world.RunUntilSceneChanges(0.3), "11_CutScene_01");
  EXPECT_EQ(Int("activeWorld"), 11);
  EXPECT_FALSE(world.Prefs().GetBool("showScore", true));
}

TEST_F(TitleMenu, ANormalGameSavedAtThirtyOneContinuesFromItsCheckpoint) {
  world.Prefs().SetString("gameMode", "normal");
  world.Prefs().SetInt("normalSavedProgress", 31);
  world.Prefs().SetInt("normalSavedHealth", 4);
  world.Prefs().SetInt("normalSavedGems", 70);
  world.Prefs().SetInt("normalSavedScore", 12000);
  world.Prefs().SetInt("healthMax", 8);
  // Two levels past the checkpoint of 31. Continuing has to set this back to 31.
  world.Prefs().SetInt("activeWorld", 33);
  Open();
  menu->Pressed_MM_Button("playText");
  menu->ButtonSelectPlayNormal();
  // With progress saved for the mode, its button opens the continue page instead of starting a
  // game at once.
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::ContinueSelect);
  EXPECT_EQ(menu->continueGameSelection, 0);
  // The text is built from the saved 31: the tens digit 3 gives the jungle and the ones digit 1
  // gives "first".
  EXPECT_EQ(fk::MainMenu::ContinueText(),
            "CONTINUE PREVIOUS GAME\nContinue playing from the first level\nof the JUNGLE environment.");
  menu->ButtonSelectContinue();
  EXPECT_EQ(Int("activeWorld"), 31);
  EXPECT_EQ(Int("health"), 4);
  EXPECT_EQ(Int("gems"), 70);
  EXPECT_EQ(Int("score"), 12000);
  EXPECT_EQ(Int("healthMax"), 5);  // the normal mode's hearts
  EXPECT_TRUE(world.Prefs().GetBool("continueGame", false));
  EXPECT_EQ(world.RunUntilSceneChanges(0.3), "02 progressMenu");
  // The progress menu needs a frame of its own before its effect on "showScore" can be read.
  world.engine.RunFrame();
  EXPECT_FALSE(world.Prefs().GetBool("showScore", true)) << "the progress menu showed the review and cleared it";
}

TEST_F(TitleMenu, RestartAndHardStartNewGames) {
  world.Prefs().SetString("gameMode", "normal");
  // Saved progress is needed here, as without it the normal button would start a game and the
  // restart choice would not come up.
  world.Prefs().SetInt("normalSavedProgress", 21);
  world.Prefs().SetInt("score", 500);
  Open();
  menu->Pressed_MM_Button("playText");
  menu->ButtonSelectPlayNormal();
  menu->ButtonSelectRestart();
  EXPECT_EQ(Int("normalSavedProgress"), 11);
  EXPECT_EQ(Int("score"), 0);
  EXPECT_EQ(Int("health"), 5);
  EXPECT_EQ(world.RunUntilSceneChanges(0.3), "11_CutScene_01");
}

TEST_F(TitleMenu, HardAlwaysStartsANewGame) {
  // Progress saved in easy mode must not hold up a hard game, which goes to the cut scene without
  // a continue page.
  world.Prefs().SetInt("easySavedProgress", 21);
  Open();
  menu->Pressed_MM_Button("playText");
  menu->ButtonSelectPlayHard();
  EXPECT_EQ(world.Prefs().GetString("gameMode"), "hard");
  EXPECT_EQ(Int("hardSavedProgress"), 11);
  EXPECT_EQ(Int("healthMax"), 5);
  EXPECT_EQ(Int("health"), 5);
  EXPECT_EQ(world.RunUntilSceneChanges(0.3), "11_CutScene_01");
}

TEST_F(TitleMenu, TheContinueTextNamesTheLevelThatContinueResumes) {
  struct Case {
    const char* mode;
    // When the two differ, the text must follow `saved`. For 41 and 31 it names the jungle, where
    // the level last played would give the spaceship.
    int activeWorld, saved;
    const char* ordinal;
    const char* world;
  };
  // The level last played ("activeWorld") may be past the checkpoint; the text names the
  // checkpoint, where Continue starts.
  const Case cases[] = {{"easy", 13, 13, "third", "UNDERGROUND"}, {"normal", 23, 21, "first", "CANYON"},
                        {"normal", 41, 31, "first", "JUNGLE"},    {"easy", 42, 41, "first", "SPACESHIP"},
                        {"easy", 11, 24, "fourth", "CANYON"}};
  // No scene is loaded, because the text is made by a static function from the preferences alone.
  for (const Case& c : cases) {
    world.Prefs().SetString("gameMode", c.mode);
    world.Prefs().SetInt("activeWorld", c.activeWorld);
    world.Prefs().SetInt(std::string(c.mode) + "SavedProgress", c.saved);
    EXPECT_EQ(fk::MainMenu::ContinueText(), std::string("CONTINUE PREVIOUS GAME\nContinue playing from the ") + c.ordinal +
                                                " level\nof the " + c.world + " environment.");
  }
}

TEST_F(TitleMenu, AContinuedGameHasItsOwnModesMaximumHealth) {
  struct Case {
    const char* mode;
    int lastHealthMax, healthMax;
  };
  // The game played last set "healthMax" for its own mode.
  const Case cases[] = {{"normal", 10, 5}, {"easy", 5, 10}};
  // Both rounds share one world, so the second starts with the preferences the first left behind
  // and overwrites those it depends on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    world.Prefs().SetString("gameMode", c.mode);
    world.Prefs().SetInt(std::string(c.mode) + "SavedProgress", 21);
    world.Prefs().SetInt("healthMax", c.lastHealthMax);
    Open();
    menu->Pressed_MM_Button("playText");
    // Each mode has its own button, and the saved 21 makes either one lead to the continue page.
    if (std::string(c.mode) == "easy") {
      menu->ButtonSelectPlayEasy();
    } else {
      menu->ButtonSelectPlayNormal();
    }
    menu->ButtonSelectContinue();
    EXPECT_EQ(Int("healthMax"), c.healthMax);
    EXPECT_EQ(Int("activeWorld"), 21);
  }
}

TEST(GameFlow, RunsFromTheLogoThroughTheIntroAndANewGameToTheProgressMenu) {
  MenuWorld world;
  // Opened before the first scene loads, so the error check at the end covers the whole run.
  eng::LogCapture log;
  ASSERT_EQ(world.Load(world.engine.SceneList().front()), "");
  EXPECT_EQ(world.engine.ActiveSceneName(), "companyLogo");
  EXPECT_EQ(world.RunUntilSceneChanges(5), "00_CutScene_00");
  EXPECT_EQ(world.RunUntilSceneChanges(10), "01 mainMenu");
  // Waits out the fade-in and pop-in before input is sent, as the fixture's Open does.
  world.RunSeconds(1.5);
  // Jump on the main page opens the play page; down twice and jump picks Hard.
  ASSERT_EQ(world.Script(At(world, 0, "tap Space") + At(world, 5, "axis Axis02 1") + At(world, 7, "axis Axis02 0") +
                         At(world, 9, "axis Axis02 1") + At(world, 11, "axis Axis02 0") + At(world, 13, "tap Space")),
            "");
  // The script plays while this waits: its last tap is at offset 13 and the limit of 1 s is 50
  // frames. The axis returns to 0 between the two pushes so that they count as two steps.
  EXPECT_EQ(world.RunUntilSceneChanges(1), "11_CutScene_01");
  EXPECT_EQ(world.Prefs().GetString("gameMode"), "hard");
  // Offsets 60 and 62 both fall within the 100 frames that the next line allows.
  ASSERT_EQ(world.Script(At(world, 60, "down Return") + At(world, 62, "up Return")), "");
  EXPECT_EQ(world.RunUntilSceneChanges(2), "02 progressMenu");
  world.engine.RunFrame();
  EXPECT_EQ(world.Get<eng::HudLabel>("locationText")->text, "UNDERGROUND");
  EXPECT_FALSE(log.Contains(eng::LogLevel::Error, ""));
}

}  // namespace
