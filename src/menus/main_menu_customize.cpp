// The title menu's outfit page: browse the looks on a preview figure, wear an unlocked one,
// and change the colour of the colourable looks on the colour page.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/stored_keys.h"
#include "menus/main_menu.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "player/outfit_catalogue.h"

namespace fk {

namespace {

// These rows index customizationObjects and customizationHighlights, so the scene's lists must
// keep this order.
constexpr int kLookRow = 0, kColorRow = 1, kSelectRow = 2, kReturnRow = 3;
// Rows 0 to 2 of the colour page are the red, green and blue channels, which is why the page's
// buttons start at 3.
constexpr int kAcceptRow = 3, kCancelRow = 4;
constexpr float kChannelStep = 0.1f;
constexpr float kDimmed = 0.25f;
constexpr float kPopSeconds = 0.1f;
constexpr float kMoveSeconds = 0.5f;
constexpr eng::Vector3 kFigureAside{-100, -13, 0};

constexpr int kLookCount = kOutfitCount + 1;  // with "No Outfit"

constexpr const char* kWornText = "This is your currently\n selected outfit.";
constexpr const char* kChooseWithSelectText = "Use 'Select This Outfit'\nto choose this outfit.";
constexpr const char* kColorText = "CUSTOMIZE COLOR\nSelect this to change the\ncolor of this outfit.";
constexpr const char* kNoColorText = "The color of this outfit\ncannot be modified";
constexpr const char* kSelectText = "Select this option\nto choose this outfit.";
constexpr const char* kReturnText = "Return to the\nmain menu.";

// The look's number doubles as the number of the side mission named in the text.
std::string LockMessage(int look) {
  return "Complete side mission " + std::to_string(look) + "\nto unlock this outfit.";
}
void SetTextAlpha(const eng::Ref<eng::HudLabel>& label, float alpha) {
  if (eng::HudLabel* l = label.Get()) l->SetColor({1, 1, 1, alpha});
}
void SetChannelText(const eng::Ref<eng::HudLabel>& label, float value) {
  eng::HudLabel* l = label.Get();
  if (l == nullptr) return;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  l->text = text;
}
// The remainder in C++ keeps the sign of the dividend, hence the second step: for -1 of 4, -1 % 4
// is -1, plus 4 is 3, and 3 % 4 is 3. A count of 0 gives 0 instead of a division by zero.
int Wrap(int value, int count) {
  if (count <= 0) return 0;
  return (value % count + count) % count;
}

}  // namespace

// Reads the stored mission on each call, so the answer follows the player's progress without a
// cached flag.
bool MainMenu::IsLocked(int look) const { return IsOutfitLocked(look, Read(keys::kCurrentMission)); }

eng::SpriteRenderer* MainMenu::LookSprite(int look) const {
  // In the catalogue's order of tinted sprites.
  const eng::Ref<eng::SpriteRenderer>* sprites[] = {&baseballCap, &hairBow, &punkHair,
                                                    &cowboyHat, &tennisHeadband, &wizardHat};
  // An index outside 0 to 5 gives null, and so may an unset reference; callers test the result
  // before tinting.
  const int tinted = OutfitOf(look).tinted;
  return tinted >= 0 && tinted < 6 ? sprites[tinted]->Get() : nullptr;
}

// A stored row outside 0 to 3 falls back to the look row. The refresh with true starts from the
// worn outfit and plays the opening animation.
void MainMenu::EnterCustomize() {
  const int row = Read(keys::kCustomization);
  customizationSelection = row >= kLookRow && row <= kReturnRow ? row : kLookRow;
  eng::SetActive(mainMenuGroup, false);
  eng::SetActive(customizationGroup, true);
  eng::SetActive(customizeLeftButton, true);
  eng::SetActive(customizeRightButton, true);
  RefreshCustomizeMenu(true);
  menuMode = MenuModes::Customize;
  SelectionMadeSound();
}

// Only moves the preview; the stored outfit changes in SelectOutfit. Stepping left from look 0
// wraps round to the last look.
void MainMenu::StepLook(int by) {
  selectedOutfit = Wrap(selectedOutfit + by, kLookCount);
  RefreshCustomizeMenu(false);
}

// Returns a reference, so callers edit currentOutfitColor in place. Every row other than 0 and 1
// gives blue, so callers first check that the row is at most 2.
float& MainMenu::Channel(int row) {
  return row == 0 ? currentOutfitColor.x : (row == 1 ? currentOutfitColor.y : currentOutfitColor.z);
}

// The active state of customizeColorGroup, not menuMode, decides which page gets the input. A
// sideways step wins over a vertical one given in the same call.
void MainMenu::CustomizeInput(int right, int down) {
  NewSelectionSound();
  const bool colorPage = customizeColorGroup.Get() && customizeColorGroup->ActiveSelf();
  if (!colorPage) {
    if (right != 0) {
      if (customizationSelection == kLookRow) StepLook(right);
      return;
    }
    customizationSelection = Wrap(customizationSelection + down, static_cast<int>(customizationObjects.size()));
    RefreshCustomizeMenu(false);
    return;
  }
  if (right != 0) {
    // The accept and cancel rows have no value to change, and Channel would hand out blue for
    // them.
    if (colorCustomizationSelection > 2) return;
    float& c = Channel(colorCustomizationSelection);
    if (right > 0) {
      if (c < 1) c += kChannelStep;  // may end a little above 1
    } else {
      // The floor matters for values below one step: 0.05 would become -0.05 and is held at 0.
      c = std::max(c - kChannelStep, 0.0f);
    }
    RefreshOutfitColors();
    return;
  }
  colorCustomizationSelection =
      Wrap(colorCustomizationSelection + down, static_cast<int>(colorSelectHighlights.size()));
  RefreshCustomizeColorMenu();
}

void MainMenu::CustomizeSelect() {
  const bool colorPage = customizeColorGroup.Get() && customizeColorGroup->ActiveSelf();
  if (colorPage) {
    if (colorCustomizationSelection <= 2) {
      // Only an exact 1 drops to 0: 0.3 becomes 0, 0.7 becomes 1, and a value slightly above 1
      // returns to 1.
      float& c = Channel(colorCustomizationSelection);
      // 0 and 1 swap; anything else goes to the nearest whole number, halves to the even one.
      c = c == 0 ? 1.0f : (c == 1 ? 0.0f : std::nearbyint(c));
      SelectionMadeSound();
      RefreshOutfitColors();
    } else if (colorCustomizationSelection == kAcceptRow) {
      // No sound call here, because both this and the cancel branch play it inside
      // CancelColorChanges.
      AcceptColorChanges();
    } else if (colorCustomizationSelection == kCancelRow) {
      CancelColorChanges();
    }
    return;
  }
  switch (customizationSelection) {
    case kLookRow:
      // Selecting on the look row acts like a step to the right; wearing the look takes the select
      // row.
      StepLook(1);
      SelectionMadeSound();
      break;
    case kColorRow: ChangeColorRequest(); break;
    case kSelectRow: SelectOutfit(); break;
    case kReturnRow:
      mainMenuSelection = 0;
      eng::SetActive(mainMenuGroup, true);
      eng::SetActive(customizationGroup, false);
      menuMode = MenuModes::MainMenu;
      StartRoutine(Refresh(0, true));
      SelectionMadeSound();
      break;
    default: break;
  }
}

// Rebuilds the whole page from selectedOutfit, customizationSelection and the stored values, so
// callers change those first and then call this. It also closes the colour page.
void MainMenu::RefreshCustomizeMenu(bool firstDisplay) {
  canChangeColor = false;
  // Everything goes off first, since the code below only switches on the pieces of the current
  // look.
  for (const auto* pieces : {&topMounts, &midMounts, &bottomMounts}) {
    for (const eng::ObjectRef& piece : *pieces) eng::SetActive(piece, false);
  }
  for (const eng::ObjectRef& h : customizationHighlights) eng::SetActive(h, false);
  const int worn = Read(keys::kOutfit);
  // Opening the page starts at the worn outfit; later refreshes keep the look being browsed.
  if (firstDisplay) selectedOutfit = worn;
  // Also brings a stored outfit number that is out of range back into the catalogue before it is
  // looked up.
  selectedOutfit = Wrap(selectedOutfit, kLookCount);
  const bool locked = IsLocked(selectedOutfit);
  if (eng::HudScaleTween* lockIcon = lockedButtonAnim.Get()) lockIcon->Object().SetActive(locked);
  eng::HudLabel* name = outfitNameText.Get();
  if (name) name->text.clear();
  eng::SetActive(customizeColorGroup, false);
  eng::SetActive(customizeChoicesTextGroup, true);
  MessageBox* box = generalMessage.Get();
  const bool isWorn = selectedOutfit == worn;
  if (isWorn) {
    if (box) box->HideMessage();
    // Must come before the look's name is appended below, so that the label reads "SELECTED: "
    // followed by the name.
    if (name) name->text = "SELECTED: ";
    if (box) box->ShowMessage(kWornText, false);
  }
  SetTextAlpha(colorText, 1);
  SetTextAlpha(selectOutfitText, 1);
  if (locked) {
    SetTextAlpha(colorText, kDimmed);
    SetTextAlpha(selectOutfitText, kDimmed);
  }
  const OutfitLook& look = OutfitOf(selectedOutfit);
  if (name) name->text += look.name;
  for (auto [pieces, index] : {std::pair{&topMounts, look.top}, std::pair{&midMounts, look.middle},
                               std::pair{&bottomMounts, look.bottom}}) {
    // A negative index, or one past the figure's list, leaves that part of the figure without a
    // piece.
    if (index >= 0 && static_cast<size_t>(index) < pieces->size()) eng::SetActive((*pieces)[static_cast<size_t>(index)], true);
  }
  if (const keys::Vector3Key* key = look.colour) {
    canChangeColor = true;
    // Overwrites any colour edits not yet saved with the stored colour. CancelColorChanges relies
    // on this to discard them.
    currentOutfitColor = Read(*key);
    if (eng::SpriteRenderer* sprite = LookSprite(selectedOutfit)) {
      sprite->SetColor({currentOutfitColor.x, currentOutfitColor.y, currentOutfitColor.z, 1});
    }
  } else {
    // The colour row is dimmed for a look without a colour key even when the look is unlocked.
    SetTextAlpha(colorText, kDimmed);
  }
  // A negative selection turns into a huge size_t, so the single comparison below guards both
  // ends.
  const auto row = static_cast<size_t>(customizationSelection);
  if (row < customizationHighlights.size()) eng::SetActive(customizationHighlights[row], true);
  auto show = [&](const std::string& text) {
    if (box == nullptr) return;
    box->HideMessage();
    box->ShowMessage(text, false);
  };
  switch (customizationSelection) {
    case kLookRow:
    case kSelectRow:
      // A locked look shows how to unlock it. An unlocked look that is already worn gets no new
      // text here, which leaves kWornText from above in place.
      if (locked) {
        show(LockMessage(selectedOutfit));
        FlashLockedButton();
      } else if (!isWorn) {
        show(customizationSelection == kLookRow ? kChooseWithSelectText : kSelectText);
      }
      break;
    case kColorRow:
      // The lock message appears only if the look has a colour to change; a locked look without
      // one gets kNoColorText, as unlocking would not alter that.
      if (canChangeColor && locked) {
        show(LockMessage(selectedOutfit));
        FlashLockedButton();
      } else {
        show(canChangeColor ? kColorText : kNoColorText);
      }
      break;
    case kReturnRow: show(kReturnText); break;
    default: break;
  }
  // Each look has its own preview scale, so it is set again on every refresh, but only on the
  // first object.
  const float preview = look.previewScale;
  eng::SceneObject* first = customizationObjects.empty() ? nullptr : customizationObjects[0].Get();
  if (first) first->GetTransform().SetLocalScale({preview, preview, preview});
  // What follows is the opening animation; browsing skips it.
  if (!firstDisplay) return;
  if (name) {
    name->GetTransform().SetLocalScale({1, 0, 1});
    eng::Tween::ScaleY(&name->Object(), 1, kPopSeconds).SetEase(eng::Ease::OutBack);
  }
  // Flattens each row, then pops them up one after another: row 0 waits 0.1 s, row 1 waits 0.2 s,
  // row 3 waits 0.4 s. Row 0 grows to the preview scale instead of 1, or the look's size set above
  // would be lost.
  for (size_t k = 0; k < customizationObjects.size(); ++k) {
    eng::SceneObject* item = customizationObjects[k].Get();
    if (item == nullptr) continue;
    eng::Vector3 scale = item->GetTransform().LocalScale();
    item->GetTransform().SetLocalScale({scale.x, 0, scale.z});
    eng::Tween::ScaleY(item, k == 0 ? preview : 1.0f, kPopSeconds)
        .SetEase(eng::Ease::OutBack)
        .SetDelay(kPopSeconds * static_cast<float>(k + 1));
  }
}

// Updates the highlight and the numbers only; the figure's tint is left to RefreshOutfitColors.
void MainMenu::RefreshCustomizeColorMenu() {
  for (const eng::ObjectRef& h : colorSelectHighlights) eng::SetActive(h, false);
  const auto row = static_cast<size_t>(colorCustomizationSelection);
  if (row < colorSelectHighlights.size()) eng::SetActive(colorSelectHighlights[row], true);
  RefreshColorTextValues();
}

void MainMenu::RefreshColorTextValues() {
  SetChannelText(redColorValueText, currentOutfitColor.x);
  SetChannelText(greenColorValueText, currentOutfitColor.y);
  SetChannelText(blueColorValueText, currentOutfitColor.z);
}

// Previews the edited colour on the figure and in the numbers without storing it.
void MainMenu::RefreshOutfitColors() {
  if (!canChangeColor) return;
  if (eng::SpriteRenderer* sprite = LookSprite(selectedOutfit)) {
    sprite->SetColor({currentOutfitColor.x, currentOutfitColor.y, currentOutfitColor.z, 1});
  }
  RefreshColorTextValues();
}

// Writes under the selected look's own key, so each colourable look keeps its own colour; a look
// without a key stores nothing.
void MainMenu::SaveOutfitColors() {
  if (const keys::Vector3Key* key = OutfitOf(selectedOutfit).colour) {
    Write(*key, currentOutfitColor);
  }
}

void MainMenu::ButtonRightPressed() {
  NewSelectionSound();
  // Set before StepLook, whose refresh draws the highlight and picks the message from this row.
  customizationSelection = kLookRow;
  StepLook(1);
}

void MainMenu::ButtonLeftPressed() {
  NewSelectionSound();
  customizationSelection = kLookRow;
  StepLook(-1);
}

void MainMenu::ButtonCustomizeColorPressed() { ChangeColorRequest(); }

// Relies on the last RefreshCustomizeMenu for canChangeColor and for the stored colour already
// loaded into currentOutfitColor. The lock is tested first, so a locked look explains itself even
// when it has no colour.
void MainMenu::ChangeColorRequest() {
  if (IsLocked(selectedOutfit)) {
    if (MessageBox* box = generalMessage.Get()) box->ShowMessage(LockMessage(selectedOutfit), false);
    FlashLockedButton();
    return;
  }
  if (!canChangeColor) return;
  eng::Log::Info("Fire up color selection option");
  // With the arrows hidden, the look stays the same while its colour is being edited.
  eng::SetActive(customizeLeftButton, false);
  eng::SetActive(customizeRightButton, false);
  colorCustomizationSelection = 0;
  eng::SetActive(customizeChoicesTextGroup, false);
  eng::SetActive(customizeColorGroup, true);
  if (eng::SceneObject* figure = playerGroup.Get()) {
    eng::Tween::LocalMove(figure, kFigureAside, kMoveSeconds).SetEase(eng::Ease::InOutSine);
  }
  RefreshCustomizeColorMenu();
  SelectionMadeSound();
}

// The touch buttons for raising a channel follow the same test and step as a right press in
// CustomizeInput.
void MainMenu::RedColorHigher() {
  if (currentOutfitColor.x < 1) currentOutfitColor.x += kChannelStep;
  RefreshOutfitColors();
}
void MainMenu::GreenColorHigher() {
  if (currentOutfitColor.y < 1) currentOutfitColor.y += kChannelStep;
  RefreshOutfitColors();
}
void MainMenu::BlueColorHigher() {
  if (currentOutfitColor.z < 1) currentOutfitColor.z += kChannelStep;
  RefreshOutfitColors();
}
// The touch buttons stop once a channel is 0.1 or below.
void MainMenu::RedColorLower() {
  if (currentOutfitColor.x > kChannelStep) currentOutfitColor.x -= kChannelStep;
  RefreshOutfitColors();
}
// This differs from a left press in CustomizeInput: there 0.05 goes down to 0, here it stays at
// 0.05.
void MainMenu::GreenColorLower() {
  if (currentOutfitColor.y > kChannelStep) currentOutfitColor.y -= kChannelStep;
  RefreshOutfitColors();
}
void MainMenu::BlueColorLower() {
  if (currentOutfitColor.z > kChannelStep) currentOutfitColor.z -= kChannelStep;
  RefreshOutfitColors();
}

// Choosing the worn outfit again changes nothing and plays no sound; a locked one plays the sound
// but is not stored.
void MainMenu::SelectOutfit() {
  if (selectedOutfit == Read(keys::kOutfit)) {
    eng::Log::Info("Already selected this outfit!");
    return;
  }
  if (IsLocked(selectedOutfit)) {
    if (MessageBox* box = generalMessage.Get()) {
      box->HideMessage();
      box->ShowMessage(LockMessage(selectedOutfit), false);
    }
    FlashLockedButton();
    SelectionMadeSound();
    return;
  }
  // Stored before the refresh, which reads the key back to mark the look as worn.
  Write(keys::kOutfit, selectedOutfit);
  RefreshCustomizeMenu(false);
  SelectionMadeSound();
}

// Saving has to come first: the refresh inside CancelColorChanges reloads the stored colour and
// would otherwise discard the edits.
void MainMenu::AcceptColorChanges() {
  SaveOutfitColors();
  CancelColorChanges();
}

// Shared way out of the colour page. It undoes nothing itself: the final refresh closes the page
// and reloads the stored colour, which after an accept is the new one.
void MainMenu::CancelColorChanges() {
  if (eng::SceneObject* figure = playerGroup.Get()) {
    eng::Tween::LocalMove(figure, {0, 0, 0}, kMoveSeconds).SetEase(eng::Ease::InOutSine);
  }
  eng::SetActive(customizeLeftButton, true);
  eng::SetActive(customizeRightButton, true);
  SelectionMadeSound();
  RefreshCustomizeMenu(false);
}

}  // namespace fk
