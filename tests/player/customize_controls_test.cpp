// The controls rebinding screen: opening, the cursor, gamepad and key waits, repeats marked
// unassigned, apply, reset and back, with a scripted gamepad and keyboard.

#include "menus/customize_controls.h"

#include <gtest/gtest.h>

#include "menus/main_menu.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/hud/hud_widget.h"
#include "player/player_world.h"

namespace {

using eng::KeyCode;
using fk::CustomizeControls;
using fktest::PlayerWorld;

// A rebinding screen wired to a main menu and the bindings component, but still switched off.
// Tests can store bindings or push a stick before Open, because opening is the moment the screen
// looks at them.
struct Screen {
  PlayerWorld w{false};
  fk::MainMenu* menu = nullptr;
  eng::SceneObject* object = nullptr;
  CustomizeControls* cc = nullptr;

  Screen() {
    eng::RegisterComponent<fk::MainMenu>();
    eng::SceneObject* m = w.engine.CreateObject("mainMenu");
    m->SetActive(false);
    menu = m->AddComponent<fk::MainMenu>();
    menu->SetEnabled(false);  // its cursor calls are what the test makes
    menu->controllers = w.controllers;
    m->SetActive(true);
    menu->LoadControllerSettings();

    object = w.engine.CreateObject("controlsGroup");
    // Kept inactive while the fields are filled, so that nothing runs on a half-wired screen.
    object->SetActive(false);
    cc = object->AddComponent<CustomizeControls>();
    auto child = [&](const std::string& name) { return w.engine.CreateObject(name, object); };
    cc->customizeKeyboardMenu = child("prompt");
    cc->selectKeyboardText = child("promptLine")->AddComponent<eng::HudLabel>();
    cc->customizeKeyboardText = child("promptAction")->AddComponent<eng::HudLabel>();
    for (int i = 0; i < 9; ++i) {
      cc->keyboardControls.push_back(child("key" + std::to_string(i))->AddComponent<eng::HudLabel>());
      cc->joystickControls.push_back(child("pad" + std::to_string(i))->AddComponent<eng::HudLabel>());
    }
    // There is one highlight more than there are binding rows. Index 9 belongs to the bottom line,
    // where the keyboard column stands for Apply and the gamepad column for Back.
    for (int i = 0; i < 10; ++i) {
      cc->keyboardHighlights.push_back(child("keyHighlight" + std::to_string(i)));
      cc->joystickHighlights.push_back(child("padHighlight" + std::to_string(i)));
    }
    cc->defaultHighlight = child("resetHighlight");
    cc->buttonPositionHighlight = child("touchLayoutHighlight");
    cc->changesAppliedMenu = child("applied");
    cc->saveFailedMenu = child("saveFailed");
    cc->saveFailedMenu->SetActive(false);
    // Not a child of the controls group: opening the touch layout switches that group off, and a
    // child would vanish with it.
    cc->buttonPositionMenu = w.engine.CreateObject("buttonPositionMenu");
    cc->buttonPositionMenu->SetActive(false);
    cc->mainMenuGroup = menu;
    cc->controllersScript = w.controllers;
  }
  void Open() {
    object->SetActive(true);
    w.Run(1);
  }
  std::string Pad(int row) const { return cc->joystickControls[static_cast<size_t>(row)]->text; }
  eng::PreferencesStore& Prefs() { return w.platform.Stores().Encrypted(); }
  // The highlight lit: "pad N", "key 9" (Apply), "reset", or "" for none.
  std::string Lit() const {
    for (int i = 0; i < 10; ++i) {
      if (cc->joystickHighlights[static_cast<size_t>(i)]->ActiveSelf()) return "pad " + std::to_string(i);
      if (cc->keyboardHighlights[static_cast<size_t>(i)]->ActiveSelf()) return "key " + std::to_string(i);
    }
    return cc->defaultHighlight->ActiveSelf() ? "reset" : "";
  }
};

TEST(CustomizeControls, OpeningLoadsTheStoredBindingsAndTheCursorWalksItsRows) {
  Screen s;
  s.Prefs().SetString("j_zoom", "Axis04 +");
  s.Open();
  EXPECT_EQ(s.menu->menuMode, fk::MainMenu::MenuModes::Controls);
  EXPECT_EQ(s.Pad(0), "Axis01 -");
  EXPECT_EQ(s.Pad(7), "Axis04 +");
  EXPECT_EQ(s.cc->keyboardControls[4]->text, "Space");
  EXPECT_EQ(s.Lit(), "pad 0");

  struct Move {
    char op;  // u, d, l, r
    int x, y;
    const char* lit;
  };
  // Each move starts where the one before ended, so the order matters. On the bottom line, y 9, x
  // picks Reset at 0, Apply at 1 and Back at 2. On rows 0 to 8 the gamepad highlight is the one
  // lit, even when x is 1.
  const Move moves[] = {
      {'u', 2, 9, "pad 9"},  // the first move up lands on Back
      {'r', 0, 9, "reset"},  {'l', 2, 9, "pad 9"}, {'l', 1, 9, "key 9"},
      {'d', 1, 0, "pad 0"},  {'d', 1, 1, "pad 1"}, {'u', 1, 0, "pad 0"},
      {'u', 1, 9, "key 9"},  // after a move on the rows, up from row 0 lands on Apply
      {'u', 1, 8, "pad 8"},  {'d', 1, 9, "key 9"},
      {'d', 1, 0, "pad 0"},  {'r', 1, 0, ""},      // the touch-layout item: no row lit
      {'d', 2, 9, "pad 9"},  // off the item, to Back
  };
  for (const Move& m : moves) {
    switch (m.op) {
      case 'u': s.cc->MoveSelectionUp(); break;
      case 'd': s.cc->MoveSelectionDown(); break;
      case 'l': s.cc->MoveSelectionLeft(); break;
      default: s.cc->MoveSelectionRight(); break;
    }
    // The position alone is not enough: the touch-layout item reads 1, 0 just as row 0 does. Only
    // the highlight tells them apart.
    EXPECT_EQ(s.cc->currentPosition.x, m.x) << m.op << " to " << m.lit;
    EXPECT_EQ(s.cc->currentPosition.y, m.y) << m.op << " to " << m.lit;
    EXPECT_EQ(s.Lit(), m.lit) << m.op;
  }
  EXPECT_FALSE(s.cc->buttonPositionHighlight->ActiveSelf());

  // Select on the touch-layout item opens the touch-layout screen.
  s.cc->MoveSelectionDown();
  // Down goes from Back to row 0, and left then reaches the touch-layout item, which the table
  // above entered with right.
  s.cc->MoveSelectionLeft();
  s.cc->SelectUpdateControl();
  EXPECT_EQ(s.menu->menuMode, fk::MainMenu::MenuModes::ButtonPosition);
  EXPECT_TRUE(s.cc->buttonPositionMenu->ActiveSelf());
  EXPECT_FALSE(s.object->ActiveSelf());
}

TEST(CustomizeControls, TheSelectingPressIsLetGoAndTheHighestHeldButtonWins) {
  Screen s;
  s.Open();
  // Opening puts the cursor on row 0, so four steps reach row 4.
  for (int i = 0; i < 4; ++i) s.cc->MoveSelectionDown();  // the jump row
  s.w.pad.Hold(KeyCode::JoystickButton0, true);  // the press that selects
  s.w.Run(1);
  // The button that selects is itself a button that could be bound. Without waiting for its
  // release, the row would at once take the press that opened the wait.
  s.cc->SelectUpdateControl();
  EXPECT_TRUE(s.cc->Waiting());
  EXPECT_EQ(s.cc->selectKeyboardText->text, "Select joystick input:");
  EXPECT_EQ(s.cc->customizeKeyboardText->text, "JUMP");
  s.w.Run(5);
  EXPECT_EQ(s.Pad(4), "Button0");  // still held: not taken
  s.cc->MoveSelectionUp();         // ignored while waiting
  EXPECT_EQ(s.cc->currentPosition.y, 4);
  // Only after this release can a new press be taken.
  s.w.pad.Hold(KeyCode::JoystickButton0, false);
  s.w.Run(2);
  // Two buttons and a full stick movement arrive in the same frame. Button 7 must win over button
  // 3, and a button over the axis.
  s.w.pad.Hold(KeyCode::JoystickButton3, true);
  s.w.pad.Hold(KeyCode::JoystickButton7, true);
  s.w.pad.Axis(1, 1);
  s.w.Run(3);
  EXPECT_EQ(s.Pad(4), "Button7");
  // The label is what the player sees and joystickValues is the screen's own record of the
  // binding; the two must change together.
  EXPECT_EQ(s.cc->joystickValues[4], "Button7");
  EXPECT_FALSE(s.cc->Waiting());
  EXPECT_EQ(s.cc->currentPosition.x, 2);  // the cursor stands on the row's gamepad column
}

TEST(CustomizeControls, AStickAxisBindsByDirectionAndOneHeldAtOpeningIsIgnored) {
  Screen s;
  // The pad counts axes from 0 while the binding texts count from 1, so this axis is "Axis01" in a
  // binding.
  s.w.pad.Axis(0, -0.9f);  // the left stick held left while the screen opens
  s.w.Run(1);
  eng::LogCapture log;
  s.Open();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Ignoring axis 1")) << log.All();
  // Centring the stick does not lift the ban: an axis found held at opening stays ignored, as the
  // wait below shows.
  s.w.pad.Axis(0, 0);
  s.w.Run(1);
  // Starts the wait for a row by its name, without moving the cursor there first.
  s.cc->UpdateControl(CustomizeControls::JoystickTextOf(6));
  s.w.Run(1);
  s.w.pad.Axis(0, -0.9f);
  s.w.Run(5);
  EXPECT_TRUE(s.cc->Waiting());  // axis 01 cannot be bound in this visit
  s.w.pad.Axis(1, 0.8f);         // the stick down
  s.w.Run(3);
  EXPECT_EQ(s.Pad(6), "Axis02 +");
  EXPECT_EQ(s.Pad(3), "[UNASSIGNED]");  // down had it
  // Both axes go back to the centre before the next wait, so that the input just bound is not
  // still held when it begins.
  s.w.pad.Axis(1, 0);
  s.w.pad.Axis(0, 0);
  s.w.Run(2);
  s.cc->UpdateControl(CustomizeControls::JoystickTextOf(7));
  s.w.Run(1);
  s.w.pad.Axis(1, -0.8f);  // up
  s.w.Run(3);
  EXPECT_EQ(s.Pad(7), "Axis02 -");
  EXPECT_EQ(s.Pad(2), "[UNASSIGNED]");
  EXPECT_EQ(s.Pad(6), "Axis02 +");  // the other direction is another input
}

TEST(CustomizeControls, ARepeatIsUnassignedAndBlocksApplyUntilReset) {
  Screen s;
  s.Open();
  s.cc->UpdateControl(CustomizeControls::JoystickTextOf(4));
  s.w.Run(1);
  s.w.pad.Hold(KeyCode::JoystickButton1, true);  // shields' button
  s.w.Run(3);
  s.w.pad.Hold(KeyCode::JoystickButton1, false);
  EXPECT_EQ(s.Pad(4), "Button1");
  EXPECT_EQ(s.Pad(5), "[UNASSIGNED]");
  // Row 5 has no input now, so nothing at all is stored, not even the valid new button of row 4. A
  // notice appears instead and is gone by 1.6 s.
  s.cc->ApplyChanges();
  EXPECT_TRUE(s.cc->saveFailedMenu->ActiveSelf());
  EXPECT_FALSE(s.Prefs().HasKey("j_jump"));
  s.w.Seconds(1.6f);
  EXPECT_FALSE(s.cc->saveFailedMenu->ActiveSelf());

  // Reset changes what the screen shows and leaves the store alone, which is why going back
  // afterwards finds no stored keys.
  s.cc->ResetValues();
  EXPECT_EQ(s.Pad(5), "Button1");
  s.cc->ReturnToMainMenu();  // Back after Reset: nothing stored
  EXPECT_FALSE(s.object->ActiveSelf());
  EXPECT_FALSE(s.Prefs().HasKey("j_jump"));
  EXPECT_FALSE(s.Prefs().HasKey("j_shields"));
}

TEST(CustomizeControls, ApplyStoresReloadsTheBindingsAndReturns) {
  Screen s;
  s.Open();
  // Taken before the apply, so the later check shows that the same tables were filled again and
  // not replaced.
  std::shared_ptr<const fk::GamepadTables> held = s.menu->gamepadTables;
  s.cc->UpdateControl(CustomizeControls::JoystickTextOf(8));
  s.w.Run(1);
  s.w.pad.Hold(KeyCode::JoystickButton12, true);
  s.w.Run(3);
  s.w.pad.Hold(KeyCode::JoystickButton12, false);
  s.cc->UpdateControl("keyboard_jump_text");
  EXPECT_EQ(s.cc->selectKeyboardText->text, "Select a key for:");
  // Lets the key wait begin before the key goes down.
  s.w.Run(2);
  s.w.Press(KeyCode::A);
  s.w.Run(2);
  EXPECT_EQ(s.cc->keyboardControls[4]->text, "A");
  EXPECT_FALSE(s.cc->Waiting());

  s.cc->ApplyChanges();
  EXPECT_TRUE(s.cc->changesAppliedMenu->ActiveSelf());
  EXPECT_EQ(s.Prefs().GetString("j_menu"), "Button12");
  EXPECT_EQ(s.Prefs().GetString("k_jump"), "A");
  // Apply writes the untouched rows too: this one held just its default and had no stored text
  // before.
  EXPECT_EQ(s.Prefs().GetString("j_left"), "Axis01 -");
  EXPECT_EQ(held->j_input[8], eng::ToInt(KeyCode::JoystickButton12));  // holders see the reload
  EXPECT_EQ(s.w.controllers->k_jump, eng::ToInt(KeyCode::A));
  EXPECT_EQ(s.menu->k_jump, eng::ToInt(KeyCode::A));
  // The screen stays open for a moment to show the notice and then closes by itself.
  s.w.Seconds(1.6f);
  EXPECT_FALSE(s.object->ActiveSelf());
}

TEST(CustomizeControls, AKeyWaitAnsweredByAGamepadButtonChangesNothing) {
  Screen s;
  s.Open();
  s.cc->UpdateControl("keyboard_left_text");
  s.w.Run(2);
  // A gamepad button ends the key wait but is not taken as a key; otherwise its name would end up
  // in the keyboard column. Row 0 keeps LeftArrow.
  s.w.Press(KeyCode::JoystickButton2);
  s.w.Run(2);
  EXPECT_FALSE(s.cc->Waiting());
  EXPECT_EQ(s.cc->keyboardValues[0], "LeftArrow");
}

}  // namespace
