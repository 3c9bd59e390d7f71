// The resolution page of the title menu, the quality switch and the blinking title button.

#include <gtest/gtest.h>

#include "menu_world.h"
#include "menus/main_menu.h"
#include "menus/main_menu_flashing_buttons.h"
#include "menus/screen_resolution.h"
#include "platform/system/system_services.h"

namespace {

using fktest::At;
using fktest::MenuWorld;
using Cursor = fk::screenResolution::SelectModes;

// Drives the page by stick and key as a player would. Stored sizes must be written before Open,
// which is when the page reads them. The sizes are indexed from 0 to 4 in the order listed below,
// and page->currentRes is such an index, or -1 for none.
class ResolutionPage : public ::testing::Test {
 protected:
  // Headless screens offer 1280x720, 1366x768, 1600x900, 1920x1080 and 2560x1440; the screen is 1280x720.
  void Open() {
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.RunSeconds(1.4);
    menu = world.Get<fk::MainMenu>("mainMenu");
    menu->Pressed_MM_Button("optionsText");
    world.RunSeconds(0.7);
    menu->SelectChangeResolution();
    world.engine.RunFrame();
    page = world.Get<fk::screenResolution>("resolutionMenuGroup");
    ASSERT_NE(page, nullptr);
  }
  // Pushes the axis for two frames and lets it return to 0, which moves one step. The return
  // matters: two calls in a row count as two pushes.
  void Stick(const char* axis, int value) {
    ASSERT_EQ(world.Script(At(world, 0, std::string("axis ") + axis + " " + std::to_string(value)) +
                           At(world, 2, std::string("axis ") + axis + " 0")),
              "");
    world.engine.RunFrames(4);
  }
  // Positive on Axis02 is down the page, so Up is the negative value.
  void Down() { Stick("Axis02", 1); }
  void Up() { Stick("Axis02", -1); }
  void Right() { Stick("Axis01", 1); }
  void Left() { Stick("Axis01", -1); }
  void Jump() {
    ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
    world.engine.RunFrames(2);
  }
  std::string Line() { return page->screenResText->text; }
  eng::Resolution Screen() { return world.platform.System().ScreenSize(); }
  // False for an empty reference as well as for an object hidden by itself or by a parent.
  bool Active(const eng::ObjectRef& o) { return o.Get() && o->ActiveInHierarchy(); }

  MenuWorld world;
  fk::MainMenu* menu = nullptr;
  fk::screenResolution* page = nullptr;
};

TEST_F(ResolutionPage, WithNothingStoredRightShowsTheFirstEntryAndLeftTheLast) {
  Open();
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Resolution);
  EXPECT_EQ(Line(), "Resolution not set yet");
  Right();
  EXPECT_EQ(Line(), "1280x720");
  Left();
  EXPECT_EQ(Line(), "2560x1440") << "left from the first wraps to the last";
  Right();
  EXPECT_EQ(Line(), "1280x720");
  // Puts the page back to no entry chosen, so that Left is also tried from there: it goes to the
  // last entry, while Right from the same state went to the first.
  page->currentRes = -1;
  Left();
  EXPECT_EQ(Line(), "2560x1440");
}

TEST_F(ResolutionPage, AStoredSizeIsShownWhenThePageOpens) {
  world.Prefs().SetInt("screenWidth", 1600);
  world.Prefs().SetInt("screenHeight", 900);
  Open();
  EXPECT_EQ(Line(), "1600x900");
  // 1600x900 is the third size offered, hence index 2.
  EXPECT_EQ(page->currentRes, 2);
}

TEST_F(ResolutionPage, DownAndUpWalkTheCursorBetweenTheLineApplyAndCancel) {
  Open();
  const eng::ObjectRef* highlights[] = {&page->screenResHighlight, &page->applyButtonHighlight,
                                        &page->cancelButtonHighlight};
  // The highlights are listed in the order of the cursor's enum values 0 to 2, so the loop checks
  // that the cursor's own highlight is lit and the other two are dark.
  auto expect = [&](Cursor c) {
    EXPECT_EQ(page->selectMode, c);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Active(*highlights[i]), i == static_cast<int>(c)) << i;
  };
  expect(Cursor::SelectingRes);
  for (Cursor c : {Cursor::ApplySettings, Cursor::CancelSettings, Cursor::SelectingRes}) {
    Down();
    expect(c);
  }
  // The first Up goes from the line round to Cancel, the reverse of the third Down above.
  for (Cursor c : {Cursor::CancelSettings, Cursor::ApplySettings, Cursor::SelectingRes}) {
    Up();
    expect(c);
  }
  // On Apply, right and left do not step the list.
  Right();
  Down();
  // The list was left on its first entry; a step here would have shown 1366x768.
  Right();
  EXPECT_EQ(Line(), "1280x720");
}

TEST_F(ResolutionPage, AnUnansweredTestTimesOutAndPutsTheScreenBack) {
  Open();
  Right();
  Right();  // 1366x768
  Down();
  // Changes the screen at once but stores nothing. The test opens with its cursor on Cancel, and
  // with no answer it ends the same way as a cancel.
  Jump();
  EXPECT_EQ(Screen(), (eng::Resolution{1366, 768}));
  EXPECT_TRUE(world.platform.System().IsFullScreen());
  EXPECT_TRUE(Active(page->testResolutionGroup));
  EXPECT_FALSE(Active(page->setResolutionGroup));
  EXPECT_EQ(page->selectMode, Cursor::CancelTestSettings);
  EXPECT_TRUE(Active(page->cancelTestButtonHighlight));
  EXPECT_EQ(page->timerText->text, "This test will time out in 10 seconds.");
  world.RunSeconds(5);
  EXPECT_EQ(page->timerText->text, "This test will time out in 5 seconds.");
  // 10.1 s in all, just past the limit.
  world.RunSeconds(5.1);
  EXPECT_EQ(Screen(), (eng::Resolution{1280, 720}));
  EXPECT_TRUE(Active(page->setResolutionGroup));
  EXPECT_FALSE(Active(page->testResolutionGroup));
  EXPECT_EQ(page->selectMode, Cursor::SelectingRes);
  // The fallback of -1 comes back, so no size was written.
  EXPECT_EQ(world.Prefs().GetInt("screenWidth", -1), -1);
}

TEST_F(ResolutionPage, SelectOnTheTestsCancelEndsItAtOnce) {
  Open();
  // Picks 1920x1080 by index and starts the test directly, leaving the stick and the Apply button
  // out of it.
  page->currentRes = 3;
  page->RequestTestResolution();
  world.engine.RunFrame();
  EXPECT_EQ(Screen(), (eng::Resolution{1920, 1080}));
  // Needs no cursor move, since the test starts on its Cancel.
  Jump();
  EXPECT_EQ(Screen(), (eng::Resolution{1280, 720}));
  EXPECT_EQ(page->selectMode, Cursor::SelectingRes);
}

TEST_F(ResolutionPage, AcceptingStoresTheSizeAndReloadsTheTitleMenu) {
  Open();
  // From no entry Left goes straight to the last one.
  Left();  // 2560x1440
  Down();
  Jump();
  Up();  // the test's Accept
  EXPECT_EQ(page->selectMode, Cursor::AcceptTestSettings);
  Jump();
  EXPECT_EQ(world.Prefs().GetInt("screenWidth"), 2560);
  EXPECT_EQ(world.Prefs().GetInt("screenHeight"), 1440);
  EXPECT_EQ(Screen(), (eng::Resolution{2560, 1440}));
  EXPECT_EQ(world.engine.ActiveSceneName(), "01 mainMenu");
  // Looked up again: menu and page point into the scene that the reload replaced and must not be
  // used after it.
  EXPECT_EQ(world.Get<fk::MainMenu>("mainMenu")->menuMode, fk::MainMenu::MenuModes::MainMenu) << "a fresh title scene";
}

TEST_F(ResolutionPage, ApplyWithNoEntryShownTriesNothing) {
  Open();
  Down();
  Jump();
  // The cursor stays on Apply, as no test began to move it.
  EXPECT_EQ(page->selectMode, Cursor::ApplySettings);
  EXPECT_FALSE(Active(page->testResolutionGroup));
  EXPECT_EQ(Screen(), (eng::Resolution{1280, 720}));
}

TEST_F(ResolutionPage, CancelClosesThePageOntoTheOptionsAsTheyWere) {
  Open();
  Up();  // Cancel
  Jump();
  // Checked by name and not through page, since the page is closed. menu is still good because the
  // scene was not reloaded.
  EXPECT_FALSE(world.engine.Find("resolutionMenuGroup"));
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Options);
  EXPECT_TRUE(world.engine.Find("optionsMenuGroup"));
  EXPECT_EQ(menu->optionsSelection, 1);
}

// The last entry stores no quality at all and must show the detail, the same as "high".
TEST(QualitySwitch, LowQualityHidesTheHighDetailContent) {
  for (const char* quality : {"low", "high", ""}) {
    MenuWorld world;
    if (*quality) world.Prefs().SetString("quality", quality);
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.engine.RunFrame();
    EXPECT_EQ(world.engine.Find("menuBackdropDetail") == nullptr, std::string(quality) == "low") << quality;
  }
}

TEST(FlashingButton, BlinksBetweenHalfAndFullAlphaAtRandomTimes) {
  MenuWorld world;
  // The 0 makes the button start dim. The floats are the waits between changes: bright after 1.0
  // s, dim again 0.5 s later, so at about 1.5 s, and the 2.0 s wait lies beyond the end of the
  // test.
  world.random->Ints({0}).Floats({1.0f, 0.5f, 2.0f});
  eng::SceneObject* o = world.engine.CreateObject("button");
  auto* sprite = o->AddComponent<eng::HudSprite>();
  auto* flash = o->AddComponent<fk::MainMenuFlashingButtons>();
  flash->button = sprite;
  world.engine.RunFrame();
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
  EXPECT_FALSE(flash->lightOn);
  // With the first frame this is 0.98 s, just short of the change; the next 0.06 s carries it
  // over.
  world.RunSeconds(0.96);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
  world.RunSeconds(0.06);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 1);
  EXPECT_TRUE(flash->lightOn);
  world.RunSeconds(0.52);
  EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.5f);
}

}  // namespace
