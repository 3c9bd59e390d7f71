/*
 * Runs the screen that rebinds the keyboard and gamepad controls. Opening it loads the stored
 * bindings into keyboardValues and joystickValues, which the labels mirror; edits stay in memory
 * until ApplyChanges finds no unassigned row and SaveValues writes them. The cursor moves over the
 * binding rows, a row of three buttons and a side item that opens the button-position screen.
 * UpdateControl shows a prompt and starts a routine that waits for one input, and while that
 * prompt is active the cursor methods do nothing.
 */
#include "menus/customize_controls.h"

#include <cmath>

#include "common/stored_keys.h"
#include "menus/main_menu.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"

namespace fk {

namespace {

constexpr float kSavePanelSeconds = 1.5f;
constexpr float kAxisPast = 0.5f;
constexpr int kJoystickButtons = 20;
constexpr int kPsSkippedAxes[] = {5, 6};

// Both tables are indexed by row and must keep the same order as the key bindings: these names are
// shown in the prompt, the words below build the control names that RowOfText parses.
constexpr std::array<const char*, CustomizeControls::kRows> kActionNames{
    "LEFT", "RIGHT", "UP", "DOWN", "JUMP", "SHIELDS", "SONIC ATTACK", "ZOOM", "MENU"};
constexpr std::array<const char*, CustomizeControls::kRows> kActionWords{
    "left", "right", "up", "down", "jump", "shields", "sonic", "zoom", "menu"};

// The first two must match names registered in Describe, as Invoke is given the name and not the
// function. The third is sent as a message to the main menu's object.
const eng::Name kHideSaveFailed("HideSaveFailed");
const eng::Name kReturnToMainMenu("ReturnToMainMenu");
const eng::Name kReturnFromCustomizeControls("ReturnFromCustomizeControls");

// An index outside the list is ignored, so a scene may fill fewer entries than there are rows.
void SetActiveAt(const std::vector<eng::ObjectRef>& v, int i, bool active) {
  if (i >= 0 && static_cast<size_t>(i) < v.size()) eng::SetActive(v[static_cast<size_t>(i)], active);
}
eng::HudLabel* LabelAt(const std::vector<eng::Ref<eng::HudLabel>>& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)].Get() : nullptr;
}
// Pads to two digits, so 3 gives "Axis03" and 12 gives "Axis12". The same text is used to read the
// axis and to store a binding, so changing the format affects saved bindings too.
std::string AxisName(int n) { return std::string("Axis") + (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void CustomizeControls::Describe(eng::ClassBuilder<CustomizeControls>& c) {
  c.Field("customizeKeyboardMenu", &CustomizeControls::customizeKeyboardMenu)
      .Field("selectKeyboardText", &CustomizeControls::selectKeyboardText)
      .Field("customizeKeyboardText", &CustomizeControls::customizeKeyboardText)
      .Field("keyboardControls", &CustomizeControls::keyboardControls)
      .Field("joystickControls", &CustomizeControls::joystickControls)
      .Field("mainMenuGroup", &CustomizeControls::mainMenuGroup)
      .Field("controllersScript", &CustomizeControls::controllersScript)
      .Field("changesAppliedMenu", &CustomizeControls::changesAppliedMenu)
      .Field("saveFailedMenu", &CustomizeControls::saveFailedMenu)
      .Field("defaultHighlight", &CustomizeControls::defaultHighlight)
      .Field("keyboardHighlights", &CustomizeControls::keyboardHighlights)
      .Field("joystickHighlights", &CustomizeControls::joystickHighlights)
      .Field("buttonPositionMenu", &CustomizeControls::buttonPositionMenu)
      .Field("buttonPositionHighlight", &CustomizeControls::buttonPositionHighlight)
      .Field("psController", &CustomizeControls::psController)
      .Method("MoveSelectionUp", &CustomizeControls::MoveSelectionUp)
      .Method("MoveSelectionDown", &CustomizeControls::MoveSelectionDown)
      .Method("MoveSelectionLeft", &CustomizeControls::MoveSelectionLeft)
      .Method("MoveSelectionRight", &CustomizeControls::MoveSelectionRight)
      .Method("SelectUpdateControl", &CustomizeControls::SelectUpdateControl)
      .Method("ResetValues", &CustomizeControls::ResetValues)
      .Method("ApplyChanges", &CustomizeControls::ApplyChanges)
      .Method("AdjustButtonPositions", &CustomizeControls::AdjustButtonPositions)
      .Method("UpdateControl", &CustomizeControls::UpdateControl)
      .Method("ReturnToMainMenu", &CustomizeControls::ReturnToMainMenu)
      .Method("SaveValues", &CustomizeControls::SaveValues)
      .Method("HideSaveFailed", &CustomizeControls::HideSaveFailed)
      .Method("LoadStoredValues", &CustomizeControls::LoadStoredValues)
      .Method("RefreshText", &CustomizeControls::RefreshText)
      .Method("RefreshHighlights", &CustomizeControls::RefreshHighlights);
}

// Accepts either device's name for a row: "joystick_sonic_text" and "keyboard_sonic_text" both
// give 6. An unknown name gives -1, which callers must check before indexing.
int CustomizeControls::RowOfText(const std::string& revisedKey) {
  for (int row = 0; row < kRows; ++row) {
    const std::string word = kActionWords[static_cast<size_t>(row)];
    if (revisedKey == "joystick_" + word + "_text" || revisedKey == "keyboard_" + word + "_text") return row;
  }
  return -1;
}

std::string CustomizeControls::JoystickTextOf(int row) {
  return std::string("joystick_") + kActionWords[static_cast<size_t>(row)] + "_text";
}

// ---- opening ---------------------------------------------------------------------------------

void CustomizeControls::OnEnable() {
  // An axis held while the screen opens (a resting stick that reads off-centre) stays out of
  // this visit's bindings.
  ignoreAxis = {};
  // Axes count from 1, so slot 0 of ignoreAxis stays unused.
  for (int n = 1; n < kAxisSlots; ++n) {
    if (std::fabs(eng::Input::GetAxisRaw(AxisName(n))) > kAxisPast) {
      ignoreAxis[static_cast<size_t>(n)] = true;
      eng::Log::Info("Ignoring axis " + std::to_string(n));
    }
  }
  if (MainMenu* menu = mainMenuGroup.Get()) menu->menuMode = MainMenu::MenuModes::Controls;
  // Column 2 has no effect on a binding row, but a first step up wraps to the button row with x
  // still 2, which is the back button.
  currentPosition = {2, 0};
  eng::SetActive(changesAppliedMenu, false);
  eng::SetActive(customizeKeyboardMenu, false);
  eng::SetActive(buttonPositionHighlight, false);
  updatingActive = true;
  // Values come first because RefreshText only copies them into the labels. Reloading on each
  // opening also discards edits that were never applied.
  LoadStoredValues();
  RefreshText();
  RefreshHighlights();
}

void CustomizeControls::LoadStoredValues() {
  // Sizes both lists to kRows, which the other methods rely on when they index by row without a
  // range check.
  keyboardValues.assign(kRows, {});
  joystickValues.assign(kRows, {});
  for (size_t i = 0; i < kRows; ++i) {
    keyboardValues[i] = Read(keys::kKeyboardBinding[i]);
    joystickValues[i] = Read(keys::kJoystickBinding[i]);
  }
}

void CustomizeControls::RefreshText() {
  for (int row = 0; row < kRows; ++row) {
    if (eng::HudLabel* k = LabelAt(keyboardControls, row)) k->text = keyboardValues[static_cast<size_t>(row)];
    if (eng::HudLabel* j = LabelAt(joystickControls, row)) j->text = joystickValues[static_cast<size_t>(row)];
  }
}

// Clears all the highlights it manages, then lights at most one. On a binding row only the
// joystick column is lit, and nothing is lit while the side item is, since that highlight is
// itself the record of the item being selected.
void CustomizeControls::RefreshHighlights() {
  for (int i = 0; i <= kButtonRow; ++i) {
    SetActiveAt(keyboardHighlights, i, false);
    SetActiveAt(joystickHighlights, i, false);
  }
  eng::SetActive(defaultHighlight, false);
  if (currentPosition.y == kButtonRow) {
    if (currentPosition.x == 0) eng::SetActive(defaultHighlight, true);
    if (currentPosition.x == 1) SetActiveAt(keyboardHighlights, kButtonRow, true);
    if (currentPosition.x == 2) SetActiveAt(joystickHighlights, kButtonRow, true);
  } else if (!ItemHighlighted()) {
    SetActiveAt(joystickHighlights, currentPosition.y, true);
  }
}

// ---- cursor ----------------------------------------------------------------------------------

bool CustomizeControls::Waiting() const {
  const eng::SceneObject* prompt = customizeKeyboardMenu.Get();
  return prompt != nullptr && prompt->ActiveSelf();
}

// The active state of the highlight object is the only record of this selection. Without that
// object the result is always false, and left and right have no effect on a binding row.
bool CustomizeControls::ItemHighlighted() const {
  const eng::SceneObject* item = buttonPositionHighlight.Get();
  return item != nullptr && item->ActiveSelf();
}

void CustomizeControls::SetItem(bool on) { eng::SetActive(buttonPositionHighlight, on); }

// Finishes a cursor move, after y and the side item are set. Binding rows reset x to 1, so a later
// plain step onto the button row lands on the apply button.
void CustomizeControls::EndMove() {
  if (currentPosition.y <= kRows - 1) currentPosition.x = 1;
  RefreshHighlights();
}

void CustomizeControls::MoveSelectionUp() {
  if (Waiting()) return;
  Cursor& c = currentPosition;
  // Leaving the side item goes to the back button in either direction, whatever binding row y
  // still holds.
  if (c.y < kButtonRow && ItemHighlighted()) {
    SetItem(false);
    c = {2, kButtonRow};
  } else if (c.y == kButtonRow) {
    c.y = kRows - 1;
  } else {
    c.y = c.y == 0 ? kButtonRow : c.y - 1;
  }
  EndMove();
}

void CustomizeControls::MoveSelectionDown() {
  if (Waiting()) return;
  Cursor& c = currentPosition;
  if (c.y < kButtonRow && ItemHighlighted()) {
    SetItem(false);
    c = {2, kButtonRow};
  } else if (c.y == kButtonRow) {
    c.y = 0;
  } else {
    // Steps down one row, and from the last binding row (kRows - 1) to the button row; the branch
    // above wraps from there to row 0.
    c.y = c.y == kRows - 1 ? kButtonRow : c.y + 1;
  }
  EndMove();
}

void CustomizeControls::MoveSelectionLeft() {
  if (Waiting()) return;
  Cursor& c = currentPosition;
  if (c.y == kButtonRow) {
    // Wraps through the three buttons: 2, 1, 0, then 2 again.
    c.x = c.x == 0 ? 2 : c.x - 1;
  } else {
    SetItem(!ItemHighlighted());
  }
  EndMove();
}

void CustomizeControls::MoveSelectionRight() {
  if (Waiting()) return;
  Cursor& c = currentPosition;
  if (c.y == kButtonRow) {
    c.x = c.x == 2 ? 0 : c.x + 1;
  } else {
    SetItem(!ItemHighlighted());
  }
  EndMove();
}

// On a binding row the cursor rebinds only the gamepad control; a keyboard rebind starts with a
// direct call to UpdateControl with a "keyboard_" name.
void CustomizeControls::SelectUpdateControl() {
  if (Waiting()) return;
  const Cursor c = currentPosition;
  if (c.y < kButtonRow) {
    if (ItemHighlighted()) {
      AdjustButtonPositions();
    } else {
      UpdateControl(JoystickTextOf(c.y));
    }
    return;
  }
  if (c.x == 0) ResetValues();
  else if (c.x == 1) ApplyChanges();
  else ReturnToMainMenu();
}

void CustomizeControls::AdjustButtonPositions() {
  if (MainMenu* menu = mainMenuGroup.Get()) menu->menuMode = MainMenu::MenuModes::ButtonPosition;
  eng::SetActive(buttonPositionMenu, true);
  Object().SetActive(false);
}

// ---- rebinding -------------------------------------------------------------------------------

void CustomizeControls::UpdateControl(std::string revisedKey) {
  eng::Log::Info("Revising: " + revisedKey);
  if (!updatingActive || updatingKey) return;
  eng::SetActive(customizeKeyboardMenu, true);
  const int row = RowOfText(revisedKey);
  // True when the name begins with "key": "keyboard_jump_text" puts the cursor at column 1, row 4
  // and waits for a key, while "joystick_jump_text" uses column 2 and waits for the gamepad.
  const bool keyboard = revisedKey.rfind("key", 0) == 0;
  if (row >= 0) {
    if (eng::HudLabel* name = customizeKeyboardText.Get()) name->text = kActionNames[static_cast<size_t>(row)];
    currentPosition = {keyboard ? 1 : 2, row};
  }
  RefreshHighlights();
  if (keyboard) {
    if (eng::HudLabel* first = selectKeyboardText.Get()) first->text = "Select a key for:";
    StartRoutine(KeyWait(row));
  } else {
    if (eng::HudLabel* first = selectKeyboardText.Get()) first->text = "Select joystick input:";
    StartRoutine(GamepadWait(row));
  }
}

// Covers the menu's four directions as well as the buttons, because the selection may have been
// made while a direction was still held.
bool CustomizeControls::GamepadInputActive() const {
  if (const MainMenu* menu = mainMenuGroup.Get()) {
    if (menu->JoystickHeld(menu->j_left) || menu->JoystickHeld(menu->j_right) || menu->JoystickHeld(menu->j_up) ||
        menu->JoystickHeld(menu->j_down)) {
      return true;
    }
  }
  for (int b = 0; b < kJoystickButtons; ++b) {
    if (eng::Input::GetKey(eng::JoystickButton(b))) return true;
  }
  return false;
}

std::string CustomizeControls::DetectGamepadInput() const {
  // Buttons are tried before axes and from the highest number down, so with Button2 and Button7
  // both held the result is "Button7".
  for (int b = kJoystickButtons - 1; b >= 0; --b) {
    if (eng::Input::GetKey(eng::JoystickButton(b))) return "Button" + std::to_string(b);
  }
  for (int n = 1; n < kAxisSlots; ++n) {
    if (psController && (n == kPsSkippedAxes[0] || n == kPsSkippedAxes[1])) continue;
    const float v = eng::Input::GetAxisRaw(AxisName(n));
    // The sign is part of the binding: axis 3 at -0.8 gives "Axis03 -", at 0.8 "Axis03 +". A
    // reading of exactly 0.5 does not count.
    if (std::fabs(v) > kAxisPast && !ignoreAxis[static_cast<size_t>(n)]) return AxisName(n) + (v < 0 ? " -" : " +");
  }
  return {};
}

eng::Routine CustomizeControls::GamepadWait(int row) {
  // The press that selected the row is still held: everything is let go first.
  while (GamepadInputActive()) co_await eng::NextFrame{};
  std::string text = DetectGamepadInput();
  while (text.empty()) {
    co_await eng::NextFrame{};
    text = DetectGamepadInput();
  }
  co_await eng::NextFrame{};
  if (row >= 0) {
    if (eng::HudLabel* label = LabelAt(joystickControls, row)) label->text = text;
    joystickValues[static_cast<size_t>(row)] = text;
    CheckJoystickRepeats(row, text);
  }
  // Closed only after the binding is stored, since the active prompt is what holds the cursor
  // still. It also closes when row is -1 and nothing was stored.
  eng::SetActive(customizeKeyboardMenu, false);
  co_await eng::NextPhysicsStep{};
}

eng::Routine CustomizeControls::KeyWait(int row) {
  co_await eng::NextPhysicsStep{};
  while (!eng::Input::AnyKeyDown()) co_await eng::NextFrame{};
  std::string text;
  // Scans codes below the first joystick button, and the lowest one pressed this frame wins. If
  // none matches, text stays empty, the old binding is kept and the prompt still closes.
  for (int code = 0; code < eng::ToInt(eng::KeyCode::JoystickButton0); ++code) {
    const auto key = eng::KeyCodeFromInt(code);
    if (key && *key != eng::KeyCode::None && eng::Input::GetKeyDown(*key)) {
      text = std::string(eng::KeyCodeName(*key));
      break;
    }
  }
  co_await eng::NextFrame{};
  if (row >= 0 && !text.empty()) {
    eng::HudLabel* label = LabelAt(keyboardControls, row);
    if (label) label->text = text;
    keyboardValues[static_cast<size_t>(row)] = label ? label->text : text;
    CheckKeyboardRepeats(row, text);
  }
  eng::SetActive(customizeKeyboardMenu, false);
  co_await eng::NextPhysicsStep{};
}

std::string CustomizeControls::LabelText(const eng::Ref<eng::HudLabel>& label, const std::string& value) {
  const eng::HudLabel* l = label.Get();
  return l ? l->text : value;
}

// Keeps an input on one row only: if JUMP holds "Button0" and SHIELDS is given "Button0", JUMP
// becomes kUnassigned, and ApplyChanges refuses to save until it is bound again. The label's text
// is compared where there is one, the stored value otherwise.
void CustomizeControls::CheckJoystickRepeats(int currentKey, const std::string& newValue) {
  for (int row = 0; row < kRows; ++row) {
    if (row == currentKey) continue;
    const size_t r = static_cast<size_t>(row);
    const eng::Ref<eng::HudLabel> label = r < joystickControls.size() ? joystickControls[r] : eng::Ref<eng::HudLabel>();
    if (LabelText(label, joystickValues[r]) != newValue) continue;
    if (eng::HudLabel* l = label.Get()) l->text = kUnassigned;
    joystickValues[r] = kUnassigned;
  }
}

// Same rule for the keyboard list. The two devices are checked separately, so a row can lose its
// key and keep its gamepad input.
void CustomizeControls::CheckKeyboardRepeats(int currentKey, const std::string& newValue) {
  for (int row = 0; row < kRows; ++row) {
    if (row == currentKey) continue;
    const size_t r = static_cast<size_t>(row);
    const eng::Ref<eng::HudLabel> label = r < keyboardControls.size() ? keyboardControls[r] : eng::Ref<eng::HudLabel>();
    if (LabelText(label, keyboardValues[r]) != newValue) continue;
    if (eng::HudLabel* l = label.Get()) l->text = kUnassigned;
    keyboardValues[r] = kUnassigned;
  }
}

// ---- reset, apply, back ----------------------------------------------------------------------

void CustomizeControls::ResetValues() {
  keyboardValues.assign(kRows, {});
  joystickValues.assign(kRows, {});
  for (size_t i = 0; i < kRows; ++i) {
    keyboardValues[i] = keys::kKeyboardBinding[i].fallback;
    joystickValues[i] = keys::kJoystickBinding[i].fallback;
  }
  RefreshText();
}

void CustomizeControls::ApplyChanges() {
  if (!updatingActive || updatingKey) return;
  bool unassigned = false;
  for (int row = 0; row < kRows; ++row) {
    const eng::HudLabel* j = LabelAt(joystickControls, row);
    const eng::HudLabel* k = LabelAt(keyboardControls, row);
    if ((j && j->text == kUnassigned) || (k && k->text == kUnassigned)) unassigned = true;
    // The values are what gets stored: a row without its label must not slip through.
    if (joystickValues[static_cast<size_t>(row)] == kUnassigned || keyboardValues[static_cast<size_t>(row)] == kUnassigned) {
      unassigned = true;
    }
  }
  // One unassigned row on either device blocks the whole save. The edits stay on screen, and the
  // notice goes away after 1.5 s.
  if (unassigned) {
    eng::SetActive(saveFailedMenu, true);
    Invoke(kHideSaveFailed, kSavePanelSeconds);
    return;
  }
  SaveValues();
}

void CustomizeControls::SaveValues() {
  for (size_t i = 0; i < kRows; ++i) {
    Write(keys::kKeyboardBinding[i], keyboardValues[i]);
    Write(keys::kJoystickBinding[i], joystickValues[i]);
  }
  RefreshText();
  eng::SetActive(changesAppliedMenu, true);
  // Both reloads follow the writes, so that anything they read from storage is already the new
  // binding.
  if (Controllers* c = controllersScript.Get()) c->LoadControls();
  if (MainMenu* menu = mainMenuGroup.Get()) menu->LoadControllerSettings();
  // Leaves the confirmation visible for 1.5 s before the screen closes.
  Invoke(kReturnToMainMenu, kSavePanelSeconds);
}

void CustomizeControls::HideSaveFailed() { eng::SetActive(saveFailedMenu, false); }

void CustomizeControls::ReturnToMainMenu() {
  // The menu is told before this screen deactivates its own object.
  if (MainMenu* menu = mainMenuGroup.Get()) menu->Object().SendMessage(kReturnFromCustomizeControls);
  Object().SetActive(false);
}

}  // namespace fk
