/*
 * Runs the outfit screen from a few selection fields, each change of which is followed by a
 * rebuild of what is shown. OnFrame turns bindings into moves of a row, an outfit or a colour
 * channel and hands the jump input to MakeSelection; the touch handlers change the same fields
 * directly. RefreshCustomizeMenu redraws the browsing view from selectedOutfit and the stored
 * values, and also closes the colour editor. Colour edits live only in currentOutfitColor until
 * SaveOutfitColors writes them, so saving has to come before that refresh, which loads the stored
 * colour again.
 */
#include "menus/customize_fuzzlet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/controllers.h"
#include "common/stored_keys.h"
#include "menus/main_menu.h"
#include "menus/progress_menu.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/tween/tween.h"
#include "player/outfit_catalogue.h"

namespace fk {

namespace {

constexpr float kChannelStep = 0.1f;
constexpr float kFigureSeconds = 0.5f;
const eng::Vector3 kFigureHome{0, 0, 0};
const eng::Vector3 kFigureAsideGamepad{-100, -28, 0};
const eng::Vector3 kFigureAsideTouch{-100, -13, 0};

// The values are indices into customizationHighlights, and kRows is the wrap limit for up and
// down, so a new row needs all three changed together.
enum Row : int { kOutfitRow = 0, kColorRow = 1, kSelectRow = 2, kReturnRow = 3 };
constexpr int kRows = 4;
// The three channels come first so that "<= kBlue" tells a channel row from Accept and Cancel, and
// so that the row number can be passed straight to Channel.
enum ColorRow : int { kRed = 0, kGreen = 1, kBlue = 2, kAccept = 3, kCancel = 4 };
constexpr int kColorRows = 5;
// This order is shared with the arrays built in ReadInputs. Jump stays last because Inputs::held
// has entries for the four directions only.
enum Dir : int { kRight = 0, kLeft = 1, kDown = 2, kUp = 3, kJump = 4 };

constexpr const char* kWornText = "This is your currently\n selected outfit.";
constexpr const char* kChooseRow0Text = "Use 'Select This Outfit'\nto choose this outfit.";
constexpr const char* kColorText = "CUSTOMIZE COLOR\nSelect this to change the\ncolor of this outfit.";
constexpr const char* kNoColorText = "The color of this outfit\ncannot be modified";
constexpr const char* kChooseRow2Text = "Select this option\nto choose this outfit.";
constexpr const char* kReturnText = "Return to the\nprogress menu.";

// An index outside the list is ignored, so a scene list shorter than the row count is not read
// past its end.
void SetActiveAt(const std::vector<eng::ObjectRef>& v, int i, bool active) {
  if (i >= 0 && static_cast<size_t>(i) < v.size()) eng::SetActive(v[static_cast<size_t>(i)], active);
}
void SetAlpha(const eng::Ref<eng::HudLabel>& label, float alpha) {
  if (eng::HudLabel* l = label.Get()) l->SetAlpha(alpha);
}
// Rounding to one decimal keeps the float residue of repeated 0.1 steps out of the labels.
std::string OneDecimal(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
  return text;
}
// kOutfitCount is itself a valid outfit number and 0 stands for no outfit, so the ring has one
// more position than there are looks. With twenty looks, Next(20) is 0 and Previous(0) is 20.
int Next(int n) { return n == kOutfitCount ? 0 : n + 1; }
int Previous(int n) { return n == 0 ? kOutfitCount : n - 1; }

}  // namespace

// Pairs string names with member pointers. The compiler checks the pointers but not the strings,
// so a misspelt name goes unnoticed here. The running state, such as selectedOutfit and
// currentOutfitColor, is not registered.
void CustomizeFuzzlet::Describe(eng::ClassBuilder<CustomizeFuzzlet>& c) {
  c.Field("outfitNameText", &CustomizeFuzzlet::outfitNameText)
      .Field("colorText", &CustomizeFuzzlet::colorText)
      .Field("selectOutfitText", &CustomizeFuzzlet::selectOutfitText)
      .Field("customizationObjects", &CustomizeFuzzlet::customizationObjects)
      .Field("customizationHighlights", &CustomizeFuzzlet::customizationHighlights)
      .Field("topMounts", &CustomizeFuzzlet::topMounts)
      .Field("midMounts", &CustomizeFuzzlet::midMounts)
      .Field("bottomMounts", &CustomizeFuzzlet::bottomMounts)
      .Field("baseballCap", &CustomizeFuzzlet::baseballCap)
      .Field("hairBow", &CustomizeFuzzlet::hairBow)
      .Field("punkHair", &CustomizeFuzzlet::punkHair)
      .Field("cowboyHat", &CustomizeFuzzlet::cowboyHat)
      .Field("tennisHeadband", &CustomizeFuzzlet::tennisHeadband)
      .Field("wizardHat", &CustomizeFuzzlet::wizardHat)
      .Field("playerGroup", &CustomizeFuzzlet::playerGroup)
      .Field("customizeChoicesTextGroup", &CustomizeFuzzlet::customizeChoicesTextGroup)
      .Field("customizeColorGroup", &CustomizeFuzzlet::customizeColorGroup)
      .Field("colorSelectHighlights", &CustomizeFuzzlet::colorSelectHighlights)
      .Field("redColorValueText", &CustomizeFuzzlet::redColorValueText)
      .Field("greenColorValueText", &CustomizeFuzzlet::greenColorValueText)
      .Field("blueColorValueText", &CustomizeFuzzlet::blueColorValueText)
      .Field("myAudio", &CustomizeFuzzlet::myAudio)
      .Field("selectionChange", &CustomizeFuzzlet::selectionChange)
      .Field("selectionMade", &CustomizeFuzzlet::selectionMade)
      .Field("generalMessage", &CustomizeFuzzlet::generalMessage)
      .Field("mainMenuScript", &CustomizeFuzzlet::mainMenuScript)
      .Field("progressMenuScript", &CustomizeFuzzlet::progressMenuScript)
      .Field("customizeLeftButton", &CustomizeFuzzlet::customizeLeftButton)
      .Field("customizeRightButton", &CustomizeFuzzlet::customizeRightButton)
      .Field("lockedButtonAnim", &CustomizeFuzzlet::lockedButtonAnim)
      .Method("ButtonRightPressed", &CustomizeFuzzlet::ButtonRightPressed)
      .Method("ButtonLeftPressed", &CustomizeFuzzlet::ButtonLeftPressed)
      .Method("ButtonCustomizeColorPressed", &CustomizeFuzzlet::ButtonCustomizeColorPressed)
      .Method("ChangeColorRequest", &CustomizeFuzzlet::ChangeColorRequest)
      .Method("AcceptColorChanges", &CustomizeFuzzlet::AcceptColorChanges)
      .Method("CancelColorChanges", &CustomizeFuzzlet::CancelColorChanges)
      .Method("RedColorHigher", &CustomizeFuzzlet::RedColorHigher)
      .Method("RedColorLower", &CustomizeFuzzlet::RedColorLower)
      .Method("GreenColorHigher", &CustomizeFuzzlet::GreenColorHigher)
      .Method("GreenColorLower", &CustomizeFuzzlet::GreenColorLower)
      .Method("BlueColorHigher", &CustomizeFuzzlet::BlueColorHigher)
      .Method("BlueColorLower", &CustomizeFuzzlet::BlueColorLower)
      .Method("SelectOutfit", &CustomizeFuzzlet::SelectOutfit)
      .Method("RefreshCustomizeMenu", &CustomizeFuzzlet::RefreshCustomizeMenu);
}

// ---- opening and refresh ---------------------------------------------------------------------

void CustomizeFuzzlet::OnEnable() {
  // Browsing starts at the outfit being worn. selectedOutfit must be set before the refresh, which
  // reads the worn outfit again but takes the browsed one as it finds it.
  customizationSelection = kOutfitRow;
  currentOutfit = selectedOutfit = Read(keys::kOutfit);
  RefreshCustomizeMenu();
}

// Worked out from the stored mission on each call, so no cached lock state has to be kept up to
// date.
bool CustomizeFuzzlet::Locked() const { return IsOutfitLocked(selectedOutfit, Read(keys::kCurrentMission)); }

// The active state of the editor group is the mode itself; there is no separate flag. Without a
// group the screen counts as browsing.
bool CustomizeFuzzlet::Editing() const {
  const eng::SceneObject* editor = customizeColorGroup.Get();
  return editor != nullptr && editor->ActiveSelf();
}

// The outfit number doubles as the side mission number: outfit 7 asks for side mission 7.
std::string CustomizeFuzzlet::LockText() const {
  return "Complete side mission " + std::to_string(selectedOutfit) + "\nto unlock this outfit.";
}

void CustomizeFuzzlet::ShowMessage(const std::string& text) const {
  if (MessageBox* box = generalMessage.Get()) box->ShowMessage(text, false);
}

void CustomizeFuzzlet::HideMessage() const {
  if (MessageBox* box = generalMessage.Get()) box->HideMessage();
}

// Returns a new vector by value. OutfitFigure takes a pointer to it, so callers keep the result in
// a named local for as long as the figure is used.
std::vector<eng::Ref<eng::SpriteRenderer>> CustomizeFuzzlet::TintedSprites() const {
  return {baseballCap, hairBow, punkHair, cowboyHat, tennisHeadband, wizardHat};
}

// Rebuilds the browsing view from nothing: clear the figure and highlights, then apply the outfit,
// the colour, the row and the message. Calling it while the editor is open ends the editing and
// drops any colour not yet saved.
void CustomizeFuzzlet::RefreshCustomizeMenu() {
  canChangeColor = false;
  const std::vector<eng::Ref<eng::SpriteRenderer>> tinted = TintedSprites();
  const OutfitFigure preview{&topMounts, &midMounts, &bottomMounts, &tinted};
  UndressFigure(preview);
  for (int i = 0; i < kRows; ++i) SetActiveAt(customizationHighlights, i, false);

  // The store decides which outfit is worn, so code that changes the outfit writes it first and
  // then calls this method.
  currentOutfit = Read(keys::kOutfit);
  std::string name;
  eng::SetActive(customizeColorGroup, false);
  eng::SetActive(customizeChoicesTextGroup, true);
  // Both labels return to full opacity before any dimming, otherwise a label dimmed for the
  // previous outfit would stay dim. A locked outfit dims both to 0.25; an unlocked one without a
  // colour dims only colorText, further down.
  SetAlpha(colorText, 1);
  SetAlpha(selectOutfitText, 1);
  const bool locked = Locked();
  if (locked) {
    SetAlpha(selectOutfitText, kDimmed);
    SetAlpha(colorText, kDimmed);
  }
  // The worn message is put up first and may be replaced by the switch below. On rows 0 and 2 it
  // remains for an unlocked worn outfit, while rows 1 and 3 put their own text over it.
  const bool worn = selectedOutfit == currentOutfit;
  if (worn) {
    HideMessage();
    name = "SELECTED: ";
    ShowMessage(kWornText);
  }

  const OutfitLook& look = OutfitOf(selectedOutfit);
  name += look.name;
  if (eng::HudLabel* l = outfitNameText.Get()) l->text = name;
  DressFigure(preview, selectedOutfit);
  if (look.colour != nullptr) {
    canChangeColor = true;
    // Loading from the store is what makes Cancel work: if red was raised from 0.4 to 0.7 without
    // saving, this line brings back 0.4.
    currentOutfitColor = Read(*look.colour);
    TintPreview();
  } else {
    SetAlpha(colorText, kDimmed);
  }

  SetActiveAt(customizationHighlights, customizationSelection, true);
  // Sets the lock marker both ways, so one left visible by the previous outfit disappears when an
  // unlocked outfit is browsed.
  if (eng::HudScaleTween* lockTween = lockedButtonAnim.Get()) lockTween->Object().SetActive(locked);

  switch (customizationSelection) {
    case kOutfitRow:
    case kSelectRow:
      if (locked) {
        HideMessage();
        ShowMessage(LockText());
        FlashLockedButton();
      } else if (!worn) {
        HideMessage();
        ShowMessage(customizationSelection == kOutfitRow ? kChooseRow0Text : kChooseRow2Text);
      }
      break;
    case kColorRow:
      HideMessage();
      ShowMessage(canChangeColor ? kColorText : kNoColorText);
      break;
    case kReturnRow:
      HideMessage();
      ShowMessage(kReturnText);
      break;
    default:
      break;
  }

  // The list is tested for empty before entry 0 is read. The same factor goes to all three axes,
  // so the item keeps its proportions.
  if (eng::SceneObject* row0 = customizationObjects.empty() ? nullptr : customizationObjects[0].Get()) {
    row0->GetTransform().SetLocalScale({look.previewScale, look.previewScale, look.previewScale});
  }
}

// Colours the preview from currentOutfitColor without storing anything, which lets the editor show
// a change before it is accepted.
void CustomizeFuzzlet::TintPreview() {
  const std::vector<eng::Ref<eng::SpriteRenderer>> tinted = TintedSprites();
  TintFigure({&topMounts, &midMounts, &bottomMounts, &tinted}, selectedOutfit, currentOutfitColor);
}

// With loadValues the stored colour replaces the one in memory; without it the unsaved colour is
// drawn again. An outfit without a colour leaves everything as it was.
void CustomizeFuzzlet::RefreshOutfitColors(bool loadValues) {
  const OutfitLook& look = OutfitOf(selectedOutfit);
  if (look.colour == nullptr) return;
  if (loadValues) currentOutfitColor = Read(*look.colour);
  TintPreview();
  RefreshColorTextValues();
}

// Clears all five highlights before setting one, so the row that was left needs no tracking.
void CustomizeFuzzlet::RefreshCustomizeColorMenu() {
  for (int i = 0; i < kColorRows; ++i) SetActiveAt(colorSelectHighlights, i, false);
  SetActiveAt(colorSelectHighlights, colorCustomizationSelection, true);
  RefreshColorTextValues();
}

// The vector's x, y and z carry red, green and blue, each kept in 0 to 1 by the editing steps.
void CustomizeFuzzlet::RefreshColorTextValues() {
  if (eng::HudLabel* l = redColorValueText.Get()) l->text = OneDecimal(currentOutfitColor.x);
  if (eng::HudLabel* l = greenColorValueText.Get()) l->text = OneDecimal(currentOutfitColor.y);
  if (eng::HudLabel* l = blueColorValueText.Get()) l->text = OneDecimal(currentOutfitColor.z);
}

// look.colour points to the storage key of this outfit's colour, so each colourable look names
// where its own colour goes; a null pointer means there is nothing to write.
void CustomizeFuzzlet::SaveOutfitColors() {
  const OutfitLook& look = OutfitOf(selectedOutfit);
  if (look.colour != nullptr) Write(*look.colour, currentOutfitColor);
}

// The object and the tween are switched on before playing, and the reset lets a repeated press run
// the animation from its start again.
void CustomizeFuzzlet::FlashLockedButton() {
  eng::HudScaleTween* tween = lockedButtonAnim.Get();
  if (tween == nullptr) return;
  tween->Object().SetActive(true);
  tween->SetEnabled(true);
  tween->ResetToBeginning();
  tween->PlayForward();
}

// Both sounds share one audio source, so the clip and the pitch are set before each Play and do
// not depend on what was played last.
void CustomizeFuzzlet::NewSelectionSound() {
  if (eng::AudioSource* a = myAudio.Get()) {
    a->clip = selectionChange;
    a->pitch = 1;
    a->Play();
  }
}

void CustomizeFuzzlet::SelectionMadeSound() {
  if (eng::AudioSource* a = myAudio.Get()) {
    a->clip = selectionMade;
    a->pitch = 1;
    a->Play();
  }
}

// ---- gamepad and keyboard --------------------------------------------------------------------

CustomizeFuzzlet::Inputs CustomizeFuzzlet::ReadInputs() const {
  // Bindings come from the title menu when it is set, otherwise from the controllers of the
  // progress menu. The title menu wins if both are present.
  Inputs in{};
  bool binding[5] = {};
  if (const MainMenu* menu = mainMenuScript.Get()) {
    // The order right, left, down, up, jump has to match Dir, since OnFrame indexes the result
    // with it. The three arrays below follow the same order.
    const int keys[5] = {menu->k_right, menu->k_left, menu->k_down, menu->k_up, menu->k_jump};
    std::copy(std::begin(keys), std::end(keys), in.keys);
    const int indices[5] = {menu->j_right, menu->j_left, menu->j_down, menu->j_up, menu->j_jump};
    for (int i = 0; i < 5; ++i) binding[i] = menu->Joystick(indices[i]);
  } else {
    const ProgressMenu* progress = progressMenuScript.Get();
    const Controllers* c = progress != nullptr ? progress->controllers.Get() : nullptr;
    if (c == nullptr) {
      // The initialiser left zeros in the keys, so kNoKey is written explicitly when there is no
      // source of bindings.
      std::fill(std::begin(in.keys), std::end(in.keys), kNoKey);
    } else {
      const int keys[5] = {c->k_right, c->k_left, c->k_down, c->k_up, c->k_jump};
      std::copy(std::begin(keys), std::end(keys), in.keys);
      const int indices[5] = {c->j_right, c->j_left, c->j_down, c->j_up, c->j_jump};
      for (int i = 0; i < 5; ++i) binding[i] = c->Joystick(indices[i], false);
    }
  }
  for (int i = 0; i < 5; ++i) {
    const auto key = eng::KeyCodeFromInt(in.keys[i]);
    // A key fires on the frame it goes down and counts as held while it stays down. A gamepad
    // binding feeds both results with the same value, so the latch in OnFrame is what keeps a held
    // stick from repeating.
    in.fired[i] = (key && eng::Input::GetKeyDown(*key)) || binding[i];
    if (i < 4) in.held[i] = (key && eng::Input::GetKey(*key)) || binding[i];
  }
  return in;
}

void CustomizeFuzzlet::OnFrame() {
  const Inputs in = ReadInputs();
  const bool editing = Editing();
  for (int dir = kRight; dir <= kUp; ++dir) {
    if (!in.fired[dir]) continue;
    // joystickActive allows one move until all directions are released. If the right binding stays
    // true for 30 frames, the first frame moves and the others return here, before the jump test
    // and the release test. Pressing left while right is still held is swallowed in the same way.
    if (joystickActive) return;
    joystickActive = true;
    NewSelectionSound();
    switch (dir) {
      case kRight:
      case kLeft:
        if (editing) {
          // Accept and Cancel have no channel, so left and right change nothing there, although
          // the move sound has already played.
          if (colorCustomizationSelection <= kBlue) {
            float* ch = Channel(colorCustomizationSelection);
            if (dir == kRight && *ch < 1) *ch = std::min(*ch + kChannelStep, 1.0f);
            if (dir == kLeft) *ch = std::max(*ch - kChannelStep, 0.0f);
            AfterChannelChange();
          }
        } else if (customizationSelection == kOutfitRow) {
          selectedOutfit = dir == kRight ? Next(selectedOutfit) : Previous(selectedOutfit);
          RefreshCustomizeMenu();
        }
        break;
      case kDown:
        if (editing) {
          // Wraps from Cancel (4) to red (0); the up case below goes from 0 back to 4.
          colorCustomizationSelection = colorCustomizationSelection == kColorRows - 1 ? 0 : colorCustomizationSelection + 1;
          RefreshCustomizeColorMenu();
        } else {
          customizationSelection = customizationSelection == kRows - 1 ? 0 : customizationSelection + 1;
          RefreshCustomizeMenu();
        }
        break;
      default:
        if (editing) {
          colorCustomizationSelection = colorCustomizationSelection == 0 ? kColorRows - 1 : colorCustomizationSelection - 1;
          RefreshCustomizeColorMenu();
        } else {
          customizationSelection = customizationSelection == 0 ? kRows - 1 : customizationSelection - 1;
          RefreshCustomizeMenu();
        }
        break;
    }
  }
  // Runs after the direction loop, so when a move and jump arrive in the same frame, the selection
  // acts on the row just moved to.
  if (in.fired[kJump]) MakeSelection();
  if (!in.held[kRight] && !in.held[kLeft] && !in.held[kDown] && !in.held[kUp]) joystickActive = false;
}

// Returns a pointer into currentOutfitColor, so writing through it edits the colour directly. Any
// number other than red or green gives blue, so callers have to pass a channel row.
float* CustomizeFuzzlet::Channel(int channel) {
  return channel == kRed ? &currentOutfitColor.x : channel == kGreen ? &currentOutfitColor.y : &currentOutfitColor.z;
}

// Needed after each write through Channel, because the labels and the preview do not follow the
// value by themselves.
void CustomizeFuzzlet::AfterChannelChange() {
  RefreshColorTextValues();
  TintPreview();
}

// An in-between value first goes to the nearer end, 0.3 to 0 and 0.7 to 1, and further presses
// then switch between 0 and 1. The comparisons are exact, so a value a hair below 1 becomes 1
// first.
float CustomizeFuzzlet::ToggleChannel(float value) {
  if (value == 0) return 1;
  if (value == 1) return 0;
  return std::nearbyint(value);  // the default rounding: a half goes to the even neighbour
}

// The editor is tested first because customizationSelection keeps its browsing row while the
// editor is open.
void CustomizeFuzzlet::MakeSelection() {
  if (Editing()) {
    switch (colorCustomizationSelection) {
      case kRed:
      case kGreen:
      case kBlue: {
        float* ch = Channel(colorCustomizationSelection);
        *ch = ToggleChannel(*ch);
        SelectionMadeSound();
        AfterChannelChange();
        break;
      }
      case kAccept:
        // Accept is Cancel with a save in front. The save must precede the shared refresh, which
        // reads the stored colour over the edited one.
        SaveOutfitColors();
        [[fallthrough]];
      default:
        if (eng::SceneObject* figure = playerGroup.Get()) {
          eng::Tween::LocalMove(figure, kFigureHome, kFigureSeconds).SetEase(eng::Ease::InOutSine);
        }
        SelectionMadeSound();
        RefreshCustomizeMenu();
        break;
    }
    return;
  }
  switch (customizationSelection) {
    case kOutfitRow:
      // On the outfit row, jump does the same as right and moves on to the next outfit; wearing it
      // takes the select row.
      selectedOutfit = Next(selectedOutfit);
      RefreshCustomizeMenu();
      SelectionMadeSound();
      break;
    case kColorRow:
      if (canChangeColor) OpenColorEditor(kFigureAsideGamepad, false);
      break;
    case kSelectRow:
      currentOutfit = Read(keys::kOutfit);
      // Leaves before the sound at the end of the case, so choosing the worn outfit again is
      // silent.
      if (selectedOutfit == currentOutfit) {
        eng::Log::Info("Already selected this outfit!");
        return;
      }
      if (Locked()) {
        HideMessage();
        ShowMessage(LockText());
      } else {
        // Stored before the refresh, which reads the key again to decide on the "SELECTED: "
        // prefix and the worn message.
        Write(keys::kOutfit, selectedOutfit);
        currentOutfit = selectedOutfit;
        RefreshCustomizeMenu();
      }
      SelectionMadeSound();
      break;
    default:
      break;  // the progress menu closes the screen on this input
  }
}

// Editing begins with the colour the last RefreshCustomizeMenu loaded, so nothing is read here.
// From the moment the group is active, Editing() is true and OnFrame sends its input to the colour
// rows.
void CustomizeFuzzlet::OpenColorEditor(eng::Vector3 figureAt, bool hideArrows) {
  eng::Log::Info("Fire up color selection option");
  if (hideArrows) {
    eng::SetActive(customizeLeftButton, false);
    eng::SetActive(customizeRightButton, false);
  }
  colorCustomizationSelection = kRed;
  eng::SetActive(customizeChoicesTextGroup, false);
  eng::SetActive(customizeColorGroup, true);
  if (eng::SceneObject* figure = playerGroup.Get()) {
    eng::Tween::LocalMove(figure, figureAt, kFigureSeconds).SetEase(eng::Ease::InOutSine);
  }
  RefreshCustomizeColorMenu();
  SelectionMadeSound();
}

// Counterpart of the touch opening: it stores on request, moves the figure home and shows the
// arrows that opening had hidden. The refresh comes last because it closes the group and reloads
// the stored colour.
void CustomizeFuzzlet::CloseColorEditor(bool store) {
  if (store) SaveOutfitColors();
  if (eng::SceneObject* figure = playerGroup.Get()) {
    eng::Tween::LocalMove(figure, kFigureHome, kFigureSeconds).SetEase(eng::Ease::InOutSine);
  }
  SelectionMadeSound();
  eng::SetActive(customizeLeftButton, true);
  eng::SetActive(customizeRightButton, true);
  RefreshCustomizeMenu();
}

// ---- touch controls --------------------------------------------------------------------------

void CustomizeFuzzlet::ButtonRightPressed() {
  NewSelectionSound();
  // Touch can press an arrow while any row is highlighted, so the cursor goes to the outfit row
  // and the highlight and message fit the new outfit.
  customizationSelection = kOutfitRow;
  selectedOutfit = Next(selectedOutfit);
  RefreshCustomizeMenu();
}

void CustomizeFuzzlet::ButtonLeftPressed() {
  NewSelectionSound();
  customizationSelection = kOutfitRow;
  selectedOutfit = Previous(selectedOutfit);
  RefreshCustomizeMenu();
}

void CustomizeFuzzlet::ButtonCustomizeColorPressed() { ChangeColorRequest(); }

// The lock is tested before canChangeColor, so a locked outfit gets the unlock message even when
// it has no colour. An unlocked outfit without a colour does nothing.
void CustomizeFuzzlet::ChangeColorRequest() {
  if (Locked()) {
    ShowMessage(LockText());
    FlashLockedButton();
    return;
  }
  if (canChangeColor) OpenColorEditor(kFigureAsideTouch, true);
}

void CustomizeFuzzlet::AcceptColorChanges() { CloseColorEditor(true); }

void CustomizeFuzzlet::CancelColorChanges() { CloseColorEditor(false); }

// The sign of by picks the direction, and lowerAbove limits only downward steps: the channel moves
// while it is above that value. Red at 0.2 goes to 0.1 and then stays, as 0.1 is not above 0.1.
void CustomizeFuzzlet::StepChannel(int channel, float by, float lowerAbove) {
  float* ch = Channel(channel);
  // Steps of 0.1 in float leave residues (0.3 - 0.3 is a hair above 0): a channel stays in 0 to 1.
  if (by > 0 && *ch < 1) *ch = std::clamp(*ch + by, 0.0f, 1.0f);
  if (by < 0 && *ch > lowerAbove) *ch = std::clamp(*ch + by, 0.0f, 1.0f);
  AfterChannelChange();
}

// The last argument has no effect on an upward step, where the limit is 1.
void CustomizeFuzzlet::RedColorHigher() { StepChannel(kRed, kChannelStep, 0); }
// Red and blue stop at 0.1 from the touch buttons; green goes down to 0.
void CustomizeFuzzlet::RedColorLower() { StepChannel(kRed, -kChannelStep, kChannelStep); }
void CustomizeFuzzlet::GreenColorHigher() { StepChannel(kGreen, kChannelStep, 0); }
void CustomizeFuzzlet::GreenColorLower() { StepChannel(kGreen, -kChannelStep, 0); }
void CustomizeFuzzlet::BlueColorHigher() { StepChannel(kBlue, kChannelStep, 0); }
void CustomizeFuzzlet::BlueColorLower() { StepChannel(kBlue, -kChannelStep, kChannelStep); }

// Touch counterpart of the select row. A locked outfit also flashes the lock marker, and the sound
// follows both a refusal and a change, but not a tap on the outfit already worn.
void CustomizeFuzzlet::SelectOutfit() {
  if (selectedOutfit == Read(keys::kOutfit)) {
    eng::Log::Info("Already selected this outfit!");
    return;
  }
  if (Locked()) {
    HideMessage();
    ShowMessage(LockText());
    FlashLockedButton();
  } else {
    Write(keys::kOutfit, selectedOutfit);
    RefreshCustomizeMenu();
  }
  SelectionMadeSound();
}

}  // namespace fk
