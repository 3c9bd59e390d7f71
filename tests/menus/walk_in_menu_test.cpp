// The walk-in menu level's components in a small level built in code, with real triggers,
// and the developer level shortcut behind its setting.

#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/main_menu_level_manager.h"
#include "menus/main_menu_load_scene.h"
#include "menus/main_menu_play_button.h"
#include "menus/quit_game.h"
#include "menus/shortcut_launcher.h"
#include "menus/shortcut_temp.h"
#include "menus/xbox_data.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/system/system_services.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// Goes through the real parser instead of setting a flag. The second argument names the source,
// and the parser repeats it in its error messages.
eng::Settings Shortcuts(bool on) {
  return eng::Settings::Parse(std::string("developer_shortcuts = ") + (on ? "true" : "false") + "\n", "test settings");
}

class WalkInLevel : public ::testing::Test {
 protected:
  // The settings are handed over when the world is built, so a test cannot change the flag
  // afterwards. That is why the shortcut tests have a fixture of their own.
  explicit WalkInLevel(bool shortcuts = false) : world(FK_ASSETS_DIR, Shortcuts(shortcuts)) {}

  eng::SceneObject* Trigger(const std::string& name, eng::Vector3 at) {
    eng::SceneObject* o = world.engine.CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->isTrigger = true;
    return o;
  }
  // A body walks into the trigger; it is found at the next physics step.
  void WalkInto(eng::SceneObject* trigger) {
    // The body is made on first use and then reused, so later calls move the same walker from
    // trigger to trigger.
    if (walker == nullptr) {
      walker = world.engine.CreateObject("Player");
      // A kinematic body goes where it is put and isn't pulled by gravity, so it stays inside the
      // trigger while frames run.
      walker->AddComponent<eng::Rigidbody>()->bodyType = eng::BodyType::Kinematic;
      walker->AddComponent<eng::BoxCollider>();
    }
    walker->GetTransform().SetPosition(trigger->GetTransform().Position());
    world.engine.RunFrames(2);
  }
  // The spot lies far outside the triggers, which sit within a dozen units of the origin. Call
  // WalkInto first, since that creates the walker.
  void WalkAway() {
    walker->GetTransform().SetPosition({500, 500, 0});
    world.engine.RunFrames(2);
  }
  // Pass false for a label that the code under test is expected to show by itself.
  eng::HudLabel* Label(const std::string& name, bool active = true) {
    eng::SceneObject* o = world.engine.CreateObject(name);
    o->SetActive(active);
    return o->AddComponent<eng::HudLabel>();
  }

  MenuWorld world;
  eng::SceneObject* walker = nullptr;
};

class WalkInShortcut : public WalkInLevel {
 protected:
  WalkInShortcut() : WalkInLevel(true) {}
};

TEST_F(WalkInLevel, FadesInFromBlackAndBringsTheGuideIn) {
  eng::SceneObject* black = world.engine.CreateObject("black");
  auto* sprite = black->AddComponent<eng::HudSprite>();
  black->SetActive(false);
  eng::SceneObject* guide = world.engine.CreateObject("guide");
  guide->GetTransform().SetLocalPosition({-8, 1, 0});
  auto* manager = world.engine.CreateObject("manager")->AddComponent<fk::MainMenuLevelManager>();
  manager->blackScreen = sprite;
  manager->guideOffset = guide;
  // Called by hand once the fields are set, because the cover can't be shown before blackScreen
  // refers to it.
  manager->OnCreate();  // the scene's creation shows the cover
  EXPECT_TRUE(black->ActiveSelf());
  world.engine.RunFrame();  // start; the fade notes its first step
  world.RunSeconds(0.25);
  // The figures fit a linear fade of half a second. With frames of 0.02 s the quarter-second mark
  // falls between 0.24 s, where alpha is 0.52, and 0.26 s, where it is 0.48; the tolerance just
  // covers both.
  EXPECT_NEAR(sprite->GetColor().a, 0.5f, 0.021f);
  world.RunSeconds(0.3);
  EXPECT_FALSE(black->ActiveSelf());
  // The guide slides from x = -8 to 0 and must arrive within this time, while its height of 1
  // stays as placed.
  world.RunSeconds(0.8);
  EXPECT_FLOAT_EQ(guide->GetTransform().LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(guide->GetTransform().LocalPosition().y, 1);
}

TEST(WalkInLevelStore, ResetsTheRunStateToANewGameWithFullHealth) {
  // Zero stands for a store without a healthMax key. Health must then come out as the default 5
  // instead of the stored maximum.
  for (int healthMax : {10, 0}) {
    MenuWorld fresh;
    if (healthMax) fresh.Prefs().SetInt("healthMax", healthMax);
    // The old values differ from those expected after the reset, so a key that was not rewritten
    // is noticed.
    fresh.Prefs().SetInt("activeWorld", 33);
    fresh.Prefs().SetInt("gems", 40);
    fresh.Prefs().SetInt("score", 900);
    fresh.Prefs().SetString("theMessage", "done");
    fresh.engine.CreateObject("manager")->AddComponent<fk::MainMenuLevelManager>();
    fresh.engine.RunFrames(2);
    EXPECT_EQ(fresh.Prefs().GetInt("health"), healthMax ? 10 : 5);
    EXPECT_EQ(fresh.Prefs().GetInt("activeWorld"), 11);
    // The fallback differs from the expected value, so a missing key fails the check instead of
    // passing for a written zero.
    EXPECT_EQ(fresh.Prefs().GetInt("gems", -1), 0);
    EXPECT_EQ(fresh.Prefs().GetInt("QTC", -1), 0);
    EXPECT_EQ(fresh.Prefs().GetString("theMessage", "x"), "");
    EXPECT_EQ(fresh.Prefs().GetInt("score"), 900) << "other run-state keys keep their values";
  }
}

TEST_F(WalkInLevel, TheForegroundFlickersInOneWarmHueAndTheLayersFollowTheCamera) {
  eng::SceneObject* camera = world.engine.CreateObject("Main Camera");
  camera->GetTransform().SetPosition({10, 56, -10});
  auto* front = world.engine.CreateObject("front")->AddComponent<eng::Tilemap>();
  auto* options = world.engine.CreateObject("options")->AddComponent<eng::Tilemap>();
  eng::SceneObject* back = world.engine.CreateObject("back");
  eng::SceneObject* mid = world.engine.CreateObject("mid");
  auto* manager = world.engine.CreateObject("manager")->AddComponent<fk::MainMenuLevelManager>();
  manager->foregroundTilemaps = front;
  manager->foregroundOptionsTilemaps = options;
  manager->backgroundTiles = back;
  manager->midgroundTiles = mid;
  // The numbers are handed out in the order the flicker asks for them, so changing the order of
  // its random calls changes the colour expected below.
  world.random->Floats({0.5f, 0.75f, 0.5f});  // saturation, value, duration of the first stretch
  world.engine.RunFrames(2);  // started in the first step, the flicker begins in the second
  world.RunSeconds(0.5);
  const eng::Color c = front->GetColor();
  EXPECT_EQ(c, options->GetColor());
  EXPECT_FLOAT_EQ(c.a, 1);
  // From hue 0.1, saturation 0.5 and value 0.75: red is the value itself, blue is 0.75 x (1 - 0.5)
  // = 0.375, and green lies six tenths of the way from blue up to red, at 0.6.
  EXPECT_NEAR(c.r, 0.75f, 0.02f) << "hue 0.1 at full saturation 0.5 and value 0.75, at the stretch's end";
  EXPECT_NEAR(c.g, 0.6f, 0.02f);
  EXPECT_NEAR(c.b, 0.375f, 0.02f);
  const eng::Vector3 backAt = back->GetTransform().Position();
  // With the camera at (10, 56), the back layer stands at a fifth of x and three tenths of y, and
  // the middle one at a tenth and an eighth. The camera's depth of -10 is not passed on to either.
  EXPECT_FLOAT_EQ(backAt.x, 2);
  EXPECT_NEAR(backAt.y, 16.8f, 1e-4f);
  EXPECT_FLOAT_EQ(backAt.z, 1);
  EXPECT_EQ(mid->GetTransform().Position(), eng::Vector3(1, 7, 0));
}

TEST_F(WalkInLevel, ThePlayTriggerShowsTheLoadingTextAndOpensTheProgressMenu) {
  eng::SceneObject* button = Trigger("play", {3, 0, 0});
  auto* play = button->AddComponent<fk::MainMenuPlayButton>();
  eng::HudLabel* loading = Label("loading", false);
  play->loadingText = &loading->Object();
  // False selects the hard mode, which is the word checked in the store at the end.
  play->normalDifficulty = false;
  world.engine.RunFrame();
  WalkInto(button);
  EXPECT_TRUE(loading->Object().ActiveSelf());
  // Showing the text comes first; the difficulty is stored later, by the time the scene changes.
  // Checking the key here pins down that order.
  EXPECT_FALSE(world.Prefs().HasKey("difficulty"));
  EXPECT_EQ(world.RunUntilSceneChanges(0.2), "02 progressMenu");
  EXPECT_EQ(world.Prefs().GetString("difficulty"), "hard");
}

TEST_F(WalkInLevel, QuitTriggerQuitsAndCreditsHideOnRequest) {
  eng::SceneObject* quit = Trigger("quit", {-3, 0, 0});
  quit->AddComponent<fk::QuitGame>();
  eng::SceneObject* credits = world.engine.CreateObject("credits");
  eng::SceneObject* receiver = world.engine.CreateObject("creditsSign");
  receiver->AddComponent<fk::MainMenuLoadScene>()->credits = credits;
  world.engine.RunFrame();
  // Asking for a receiver means that a method name nobody registered doesn't pass unnoticed.
  receiver->SendMessage(eng::Name("HideCredits"), {}, eng::SendOptions::RequireReceiver);
  EXPECT_FALSE(credits->ActiveSelf());
  WalkInto(quit);
  // Quitting is recorded by the platform as a request, so the test process runs on and can read
  // it.
  EXPECT_TRUE(world.platform.System().QuitRequested());
}

TEST_F(WalkInLevel, WithoutTheSettingTheDeveloperShortcutIsNotThere) {
  // Capturing starts before the components exist, so the message they log when starting is caught.
  eng::LogCapture log;
  eng::SceneObject* chooser = Trigger("shortcut", {6, 0, 0});
  auto* temp = chooser->AddComponent<fk::ShortcutTemp>();
  temp->deletemeText = Label("shortcutText", false);
  eng::SceneObject* launch = Trigger("launch", {9, 0, 0});
  launch->AddComponent<fk::ShortcutLauncher>()->shortcutScript = temp;
  world.engine.RunFrame();
  // Both objects switch themselves off, and an inactive trigger no longer reacts to the walker
  // sent into it below.
  EXPECT_FALSE(chooser->ActiveSelf());
  EXPECT_FALSE(launch->ActiveSelf());
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "developer shortcuts are off"));
  WalkInto(launch);
  world.engine.RunFrames(3);
  EXPECT_EQ(world.engine.ActiveSceneName(), "") << "no scene was loaded";
}

TEST(ShortcutSetting, IsOffByDefaultAndTakesOnlyTrueOrFalse) {
  EXPECT_FALSE(eng::Settings().DeveloperShortcuts());
  EXPECT_TRUE(Shortcuts(true).DeveloperShortcuts());
  // Parsing must throw. The failure line is reached when "yes" was accepted, and the handler
  // checks that the message names the source of the settings.
  try {
    eng::Settings::Parse("developer_shortcuts = yes\n", "test settings");
    ADD_FAILURE() << "accepted";
  } catch (const eng::SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("test settings"), std::string::npos) << e.what();
  }
}

TEST(ShortcutChoices, NameTheModeWorldAndLevel) {
  struct Case {
    int choice;
    const char* text;
    int code;
  };
  // Choices 0 to 15 are normal and 16 to 31 hard, each with four worlds of four levels. Choice 20
  // is 20 - 16 = 4 into the hard half, so world 2, level 1, code 21. The code leaves out the mode:
  // 4 and 20 share it. Outside the range the text is empty and the code 0.
  for (const Case c : {Case{0, "normal 1-1", 11}, Case{3, "normal 1-4", 14}, Case{4, "normal 2-1", 21},
                       Case{15, "normal 4-4", 44}, Case{16, "hard 1-1", 11}, Case{20, "hard 2-1", 21},
                       Case{31, "hard 4-4", 44}, Case{-1, "", 0}, Case{32, "", 0}}) {
    EXPECT_EQ(fk::ShortcutTemp::ChoiceText(c.choice), c.text) << c.choice;
    EXPECT_EQ(fk::ShortcutTemp::LevelCode(c.choice), c.code) << c.choice;
  }
}

TEST_F(WalkInShortcut, TheButtonsStepTheChoiceAndTheLauncherWritesTheConsoleRecord) {
  eng::SceneObject* chooser = Trigger("shortcut", {6, 0, 0});
  auto* temp = chooser->AddComponent<fk::ShortcutTemp>();
  eng::HudLabel* text = Label("shortcutText", false);
  temp->deletemeText = text;
  auto* manager = world.engine.CreateObject("manager")->AddComponent<fk::MainMenuLevelManager>();
  eng::SceneObject* recordObject = world.engine.CreateObject("xboxData");
  // Without this the record would go away with the scene change, and the checks at the end read it
  // after that.
  recordObject->SetKeepOnSceneChange(true);  // the console keeps its record, as StoredVariablesXbox does
  auto* record = recordObject->AddComponent<fk::XboxData>();
  manager->xboxRunRecord = record;
  eng::SceneObject* launch = Trigger("launch", {12, 0, 0});
  auto* launcher = launch->AddComponent<fk::ShortcutLauncher>();
  launcher->shortcutScript = temp;
  launcher->mm = manager;
  world.engine.RunFrame();
  ASSERT_TRUE(chooser->ActiveSelf());
  WalkInto(chooser);
  EXPECT_TRUE(text->Object().ActiveSelf());
  EXPECT_EQ(text->text, "normal 1-1");
  // The walker still stands in the trigger, so the buttons act. This one steps back, from choice 0
  // round to 31; the next steps forward, round to 0 again.
  ASSERT_EQ(world.Script(At(world, 0, "tap JoystickButton1")), "");  // Shield
  world.engine.RunFrame();
  EXPECT_EQ(text->text, "hard 4-4");
  ASSERT_EQ(world.Script(At(world, 0, "tap JoystickButton2")), "");  // SonicAttack
  world.engine.RunFrame();
  EXPECT_EQ(text->text, "normal 1-1");
  // Sets the choice directly instead of tapping twenty times. It must survive walking away, since
  // the launcher reads it afterwards.
  temp->currentLevel = 20;
  WalkAway();
  EXPECT_FALSE(text->Object().ActiveSelf());
  WalkInto(launch);
  // Choice 20 is split into a mode and a level code, because the code 21 alone doesn't tell hard
  // from normal.
  EXPECT_EQ(record->gameMode, "hard");
  EXPECT_EQ(record->activeWorld, 21);
  EXPECT_EQ(world.engine.ActiveSceneName(), "02 progressMenu");
}

TEST_F(WalkInShortcut, WithoutAConsoleRecordTheLauncherStillOpensTheProgressMenu) {
  eng::SceneObject* launch = Trigger("launch", {12, 0, 0});
  // Neither the chooser nor the manager is assigned, so the launcher has no choice to read and no
  // record to write, yet must still change the scene.
  launch->AddComponent<fk::ShortcutLauncher>();
  world.engine.RunFrame();
  WalkInto(launch);
  EXPECT_EQ(world.engine.ActiveSceneName(), "02 progressMenu");
}

}  // namespace
