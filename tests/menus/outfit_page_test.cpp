// The title menu's outfit page from its scene data: browsing, the side-mission lock, wearing a
// look, and the colour page.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "menu_world.h"
#include "menus/main_menu.h"
#include "platform/core/log.h"

namespace {

using fktest::At;
using fktest::MenuWorld;

// The fixture opens the outfit page the way a player does, from the title menu by stick and jump,
// with the current mission and the worn outfit stored beforehand. Small helpers then send one
// input each and run enough frames for it to take effect, while others read what the page shows:
// the name, the lock, the active pieces, the colour values and the number of sounds played. Some
// tests call the menu's button methods directly, which skips the input but reaches the same state.
class OutfitPage : public ::testing::Test {
 protected:
  void Open(int currentMission, int outfit) {
    world.Prefs().SetInt("currentMission", currentMission);
    world.Prefs().SetInt("outfit", outfit);
    ASSERT_EQ(world.Load("01 mainMenu"), "");
    world.engine.RunFrame();
    menu = world.Get<fk::MainMenu>("mainMenu");
    auto clip = [](const char* name) {
      return eng::AudioClip(std::make_shared<eng::AudioClipData>(eng::AudioClipData{name, "", 60}));
    };
    // The clips are set before any input is sent, since tests compare the number of sounds before
    // and after a press.
    menu->selectionChange = clip("change");
    menu->selectionMade = clip("made");
    world.RunSeconds(1.4);
    info = world.Get<eng::HudLabel>("generalMessage_text");
    Down();  // the customize item, then jump
    Jump();
    // 30 frames for the customize page to open, so that tests start on a page that takes input.
    world.RunSeconds(0.6);
  }
  // The push lasts two frames and the stick is back at 0 before the fourth one ends, so calling
  // this twice makes two separate steps.
  void Stick(const char* axis, int value) {
    ASSERT_EQ(world.Script(At(world, 0, std::string("axis ") + axis + " " + std::to_string(value)) +
                           At(world, 2, std::string("axis ") + axis + " 0")),
              "");
    world.engine.RunFrames(4);
  }
  void Down() { Stick("Axis02", 1); }
  void Right() { Stick("Axis01", 1); }
  void Left() { Stick("Axis01", -1); }
  void Jump() {
    ASSERT_EQ(world.Script(At(world, 0, "tap Space")), "");
    world.engine.RunFrames(2);
  }
  // Steps right until the look is reached. The looks wrap, so one with a lower number is found
  // too, but a number that no look has would loop forever. The frame afterwards brings the text
  // and the lock up to date.
  void ShowLook(int look) {
    while (menu->selectedOutfit != look) menu->ButtonRightPressed();
    world.engine.RunFrame();
  }
  // Gathers the active pieces of all three mount lists into one set, so a test need not care about
  // their order or which list holds them.
  std::set<std::string> Pieces() {
    std::set<std::string> names;
    for (const auto* list : {&menu->topMounts, &menu->midMounts, &menu->bottomMounts}) {
      for (const eng::ObjectRef& p : *list) {
        if (p->ActiveSelf()) names.insert(p->GetName());
      }
    }
    return names;
  }
  std::string Name() { return menu->outfitNameText->text; }
  bool LockShown() { return menu->lockedButtonAnim->Object().ActiveSelf(); }
  bool ColorPage() { return menu->customizeColorGroup->ActiveSelf(); }
  // A running total, so only the difference between two readings says anything.
  size_t Sounds() { return menu->myAudio->OneShotCount(); }
  std::string Values() {
    return menu->redColorValueText->text + " " + menu->greenColorValueText->text + " " + menu->blueColorValueText->text;
  }

  MenuWorld world;
  fk::MainMenu* menu = nullptr;
  eng::HudLabel* info = nullptr;
};

TEST_F(OutfitPage, OpensOnTheWornLookWithItsPiecesScaleAndText) {
  // Look 9 lies below mission 11 and is therefore unlocked.
  Open(11, 9);
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::Customize);
  EXPECT_EQ(Name(), "SELECTED: Punk");
  EXPECT_EQ(info->text, "This is your currently\n selected outfit.");
  EXPECT_FALSE(LockShown());
  EXPECT_EQ(Pieces(), (std::set<std::string>{"top08", "mid02"}));
  // The preview's scale depends on the look: 185 for this one, 272 when no outfit is shown.
  EXPECT_FLOAT_EQ(menu->customizationObjects[0]->GetTransform().LocalScale().y, 185);
  EXPECT_TRUE(menu->customizationHighlights[0]->ActiveSelf());
  EXPECT_TRUE(menu->canChangeColor);
}

TEST_F(OutfitPage, TheLooksWrapBothWays) {
  // Starts on the last look, 20, so one step right wraps to look 0. Mission 21 leaves all of them
  // unlocked.
  Open(21, 20);
  EXPECT_EQ(Name(), "SELECTED: Explorer");
  Right();
  EXPECT_EQ(Name(), "No Outfit");
  EXPECT_TRUE(Pieces().empty());
  EXPECT_FLOAT_EQ(menu->customizationObjects[0]->GetTransform().LocalScale().x, 272);
  EXPECT_EQ(info->text, "Use 'Select This Outfit'\nto choose this outfit.");
  Left();
  EXPECT_EQ(Name(), "SELECTED: Explorer");
  // Two steps left from 20 end on 18. The name is right without running a frame, so the button
  // method itself updates it.
  menu->ButtonLeftPressed();
  menu->ButtonLeftPressed();
  EXPECT_EQ(Name(), "Scientist");
}

TEST_F(OutfitPage, LooksFromTheCurrentMissionOnAreLockedAndRefused) {
  Open(11, 0);
  // A look is locked when its number is not below the current mission. With mission 11, look 10 is
  // the last free one and 11 the first locked one.
  ShowLook(10);
  EXPECT_FALSE(LockShown());
  EXPECT_FLOAT_EQ(menu->selectOutfitText->GetColor().a, 1);
  for (int look : {11, 12}) {
    ShowLook(look);
    const std::string lock = "Complete side mission " + std::to_string(look) + "\nto unlock this outfit.";
    EXPECT_TRUE(LockShown()) << look;
    EXPECT_EQ(info->text, lock);
    EXPECT_FLOAT_EQ(menu->colorText->GetColor().a, 0.25f);
    EXPECT_FLOAT_EQ(menu->selectOutfitText->GetColor().a, 0.25f);
    // Both requests must be turned down: the lock text stays, the colour page stays closed and the
    // stored outfit is still 0.
    menu->SelectOutfit();
    menu->ChangeColorRequest();
    world.engine.RunFrame();
    EXPECT_EQ(info->text, lock);
    EXPECT_FALSE(ColorPage());
    EXPECT_EQ(world.Prefs().GetInt("outfit"), 0);
  }
}

TEST_F(OutfitPage, SelectingWearsTheLookAndTheWornOneAgainOnlyLogs) {
  Open(21, 0);
  ShowLook(5);
  // The rows run from the look to the colour, then to the select row and last to Return, so two
  // steps down reach the select row.
  Down();
  Down();  // "Select this outfit"
  world.engine.RunFrame();
  EXPECT_EQ(info->text, "Select this option\nto choose this outfit.");
  Jump();
  EXPECT_EQ(world.Prefs().GetInt("outfit"), 5);
  EXPECT_EQ(Name(), "SELECTED: Cat");
  eng::LogCapture log;
  const size_t before = Sounds();
  // The look is already worn, so this press writes a log line and plays no sound.
  Jump();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Already selected this outfit!"));
  EXPECT_EQ(Sounds(), before);
  // Right and left on the other rows only sound.
  const size_t beforeSteps = Sounds();
  Right();
  Left();
  // One sound for each direction, while the look stays at 5.
  EXPECT_EQ(Sounds(), beforeSteps + 2);
  EXPECT_EQ(menu->selectedOutfit, 5);
  Down();  // Return
  Jump();
  EXPECT_EQ(menu->menuMode, fk::MainMenu::MenuModes::MainMenu);
  EXPECT_FALSE(menu->customizationGroup->ActiveSelf());
}

TEST_F(OutfitPage, TheColourPageOpensOnTheStoredColourAndOnlyAcceptStoresIt) {
  Open(21, 0);
  // Mission 21 unlocks look 11. With no colour stored for it, the page opens on the look's
  // default.
  ShowLook(11);  // the cowboy hat, nothing stored
  Down();        // the colour row
  Jump();
  ASSERT_TRUE(ColorPage());
  EXPECT_FALSE(menu->customizeLeftButton->ActiveSelf());
  EXPECT_EQ(Values(), "0.7 0.5 0.0");
  // Each push moves the channel by 0.1, here from 0.7 to 0.8. The next row takes green from 0.5 to
  // 0.4.
  Right();  // red 0.8
  Down();
  Left();  // green 0.4
  world.engine.RunFrame();
  EXPECT_EQ(Values(), "0.8 0.4 0.0");
  // The hat shows the new colour at once, before anything is accepted or stored.
  EXPECT_EQ(menu->cowboyHat->GetColor(), eng::Color(0.8f, 0.4f, 0, 1));
  // Cancelling closes the page, writes no key and puts the old colour back on the hat.
  menu->CancelColorChanges();
  EXPECT_FALSE(ColorPage());
  EXPECT_FALSE(world.Prefs().HasKey("cowboyHat"));
  EXPECT_EQ(menu->cowboyHat->GetColor(), eng::Color(0.7f, 0.5f, 0, 1)) << "the stored colour is back";

  // Opened a second time, the page starts from 0.7 again and not from the cancelled 0.8, which the
  // stored x proves below.
  menu->ChangeColorRequest();
  menu->BlueColorHigher();
  menu->AcceptColorChanges();
  const eng::Vector3 stored = world.Prefs().GetVector3("cowboyHat", {});
  EXPECT_NEAR(stored.z, 0.1f, 1e-6f);
  EXPECT_NEAR(stored.x, 0.7f, 1e-6f);
}

TEST_F(OutfitPage, SelectSnapsAChannelAndTheLowerInputsStopWhereTheyShould) {
  Open(21, 1);  // the baseball cap
  menu->ChangeColorRequest();
  ASSERT_TRUE(ColorPage());
  struct Case {
    float before, after;
  };
  // In between, a channel snaps to the nearer end, and exactly 0.5 goes to 0. At either end it
  // flips to the other one, so 0 becomes 1 and 1 becomes 0.
  for (const Case c : {Case{0.3f, 0}, Case{0.7f, 1}, Case{0.5f, 0}, Case{0, 1}, Case{1, 0}}) {
    // The page opens on the red row, so jump and the stick act on x without a step down first.
    menu->currentOutfitColor.x = c.before;
    Jump();
    EXPECT_FLOAT_EQ(menu->currentOutfitColor.x, c.after) << c.before;
  }
  menu->currentOutfitColor.x = 0.05f;
  // A full step would give -0.05, so the value is held at 0.
  Left();
  EXPECT_FLOAT_EQ(menu->currentOutfitColor.x, 0) << "the gamepad lowers to 0 at the least";
  menu->currentOutfitColor.x = 0.1f;
  menu->RedColorLower();
  EXPECT_FLOAT_EQ(menu->currentOutfitColor.x, 0.1f) << "the touch button stops at 0.1";
  menu->currentOutfitColor.x = 1;
  // Red is already at its highest value, so a push right must leave it at 1.
  Right();
  EXPECT_FLOAT_EQ(menu->currentOutfitColor.x, 1);
}

}  // namespace
