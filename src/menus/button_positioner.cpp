/*
 * Lets the player choose which touch side jumps and move the sonic and shield buttons by keyboard
 * or joystick. OnEnable loads the stored layout, OnFrame turns input into selection changes,
 * actions or nudges, and only SavePositions writes anything back. The position field says which
 * item is selected, and the two moving flags decide whether a direction moves that button or the
 * selection. The joystickDown flag limits a held direction to one step.
 */
#include "menus/button_positioner.h"

#include "common/screen_shape.h"
#include "common/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input_system.h"
#include "platform/input/key_code.h"
#include "platform/system/system_services.h"

namespace fk {

namespace {
const eng::Vector3 kSonicDefault{347, -128, 0}, kSonicNarrow{250, -128, 0};
const eng::Vector3 kShieldDefault{532, -128, 0}, kShieldNarrow{414, -128, 0};
// Bounds on a button's local position, applied on both sides of zero.
constexpr float kLimitY = 312, kLimitX = 570;

constexpr const char* kJumpingText = "This side\ncontrols the\nJUMPING";
constexpr const char* kMovementText = "This side\ncontrols the\nMOVEMENT";


bool Narrow() {
  const eng::Resolution screen = eng::SystemServices::Current().ScreenSize();
  return IsNarrowScreen(screen.width, screen.height);
}

void SetLocal(eng::SceneObject* o, eng::Vector3 p) {
  if (o) o->GetTransform().SetLocalPosition(p);
}
}  // namespace

void ButtonPositioner::Describe(eng::ClassBuilder<ButtonPositioner>& c) {
  c.Field("sonicButton", &ButtonPositioner::sonicButton)
      .Field("shieldButton", &ButtonPositioner::shieldButton)
      .Field("leftSideText", &ButtonPositioner::leftSideText)
      .Field("rightSideText", &ButtonPositioner::rightSideText)
      .Field("controlsGroup", &ButtonPositioner::controlsGroup)
      .Field("highlights", &ButtonPositioner::highlights)
      .Field("sonicHighlightAnim", &ButtonPositioner::sonicHighlightAnim)
      .Field("shieldHighlightAnim", &ButtonPositioner::shieldHighlightAnim)
      .Field("controller", &ButtonPositioner::controller)
      .Field("customizeControlsScript", &ButtonPositioner::customizeControlsScript)
      .Field("moveSpeed", &ButtonPositioner::moveSpeed)
      .Method("ResetAll", &ButtonPositioner::ResetAll)
      .Method("FlipTouchSides", &ButtonPositioner::FlipTouchSides)
      .Method("SavePositions", &ButtonPositioner::SavePositions)
      .Method("LeaveButtonPositionMenu", &ButtonPositioner::LeaveButtonPositionMenu)
      .Method("RefreshTouchText", &ButtonPositioner::RefreshTouchText)
      .Method("RefreshHighlights", &ButtonPositioner::RefreshHighlights)
      .Method("UpdateSonicPosition", &ButtonPositioner::UpdateSonicPosition)
      .Method("UpdateShieldPosition", &ButtonPositioner::UpdateShieldPosition);
}

// The order matters: stored positions go in first, the narrow defaults then override them, and the
// two Update calls last record the final places, so OnFrame sees no change on its first pass.
void ButtonPositioner::OnEnable() {
  position = kReset;
  jumpTouchSide = Read(keys::kJumpTouchSide);
  RefreshTouchText();
  RefreshHighlights();
  SetLocal(sonicButton.Get(), ReadOr(keys::kSonicButton, kSonicDefault));
  SetLocal(shieldButton.Get(), ReadOr(keys::kShieldButton, kShieldDefault));
  // A narrow screen always opens on its own defaults, whatever is stored.
  if (Narrow()) {
    SetLocal(sonicButton.Get(), kSonicNarrow);
    SetLocal(shieldButton.Get(), kShieldNarrow);
  }
  UpdateSonicPosition();
  UpdateShieldPosition();
}

// A stored number that is no known key code counts as not pressed.
bool ButtonPositioner::KeyFired(int keyCode) const {
  const auto key = eng::KeyCodeFromInt(keyCode);
  return key && eng::Input::GetKeyDown(*key);
}

bool ButtonPositioner::Fires(int keyCode, int binding) const {
  const Controllers* c = controller.Get();
  return KeyFired(keyCode) || (c != nullptr && c->Joystick(binding, false));
}

// Gives null for the menu items that are not movable buttons, which Nudge and OnFrame rely on.
eng::SceneObject* ButtonPositioner::ButtonOf(int item) const {
  return item == kSonic ? sonicButton.Get() : item == kShield ? shieldButton.Get() : nullptr;
}

void ButtonPositioner::OnFrame() {
  const Controllers* c = controller.Get();
  if (c == nullptr) return;
  // True only when the selected item is the one being moved. Directions then nudge it instead of
  // changing the selection, so a move has to be ended with jump before another item can be
  // reached.
  const bool moving = (position == kSonic && movingSonicButton) || (position == kShield && movingShieldButton);
  eng::SceneObject* button = ButtonOf(position);
  const eng::Vector3 at = button ? button->GetTransform().LocalPosition() : eng::Vector3();

  // Jump is handled before the directions and acts on the selected item: it runs a menu action, or
  // starts or ends a button's move.
  if (Fires(c->k_jump, c->j_jump)) {
    if (joystickDown) return;
    joystickDown = true;
    switch (position) {
      case kReset: ResetAll(); break;
      case kFlip: FlipTouchSides(); break;
      case kSave: SavePositions(); break;
      case kBack: LeaveButtonPositionMenu(); break;
      case kSonic: ToggleMove(true); break;
      case kShield: ToggleMove(false); break;
      default: break;
    }
  }

  const bool down = Fires(c->k_down, c->j_down);
  const bool up = Fires(c->k_up, c->j_up);
  const bool right = Fires(c->k_right, c->j_right);
  const bool left = Fires(c->k_left, c->j_left);

  if (down) {
    if (joystickDown) return;
    joystickDown = true;
    if (moving) {
      // The limit is tested before the step, so a button can end up to one step past it: with a
      // moveSpeed of 5, a button at -310 goes to -315 and then stops.
      if (at.y > -kLimitY) Nudge(position, 0, -static_cast<float>(moveSpeed));
      return;
    }
    // Down and up do the same thing: they switch between the row of menu items and the pair of
    // buttons, landing on the first of the group.
    position = position >= kSonic ? kReset : kSonic;
    RefreshHighlights();
  }
  if (up) {
    if (joystickDown) return;
    joystickDown = true;
    if (moving) {
      if (at.y < kLimitY) Nudge(position, 0, static_cast<float>(moveSpeed));
      return;
    }
    position = position >= kSonic ? kReset : kSonic;
    RefreshHighlights();
  }
  if (right) {
    if (joystickDown) return;
    joystickDown = true;
    if (moving) {
      if (at.x < kLimitX) Nudge(position, static_cast<float>(moveSpeed), 0);
      return;
    }
    // Right runs through the menu items and wraps from kBack to kReset; among the buttons it swaps
    // sonic and shield. This needs the menu items numbered consecutively from kReset to kBack,
    // with both buttons above them.
    if (position == kBack) position = kReset;
    else if (position < kBack) position += 1;
    else position = position == kSonic ? kShield : kSonic;
    RefreshHighlights();
  }
  if (left) {
    if (joystickDown) return;
    joystickDown = true;
    if (moving) {
      if (at.x > -kLimitX) Nudge(position, -static_cast<float>(moveSpeed), 0);
      return;
    }
    // The mirror of the step to the right: kReset wraps back to kBack, and the two buttons swap as
    // before.
    if (position == kReset) position = kBack;
    else if (position <= kBack) position -= 1;
    else position = position == kSonic ? kShield : kSonic;
    RefreshHighlights();
  }

  // A nudge returns before reaching this point, so the recorded position catches up on a later
  // frame that gets past the input checks.
  if (eng::SceneObject* s = sonicButton.Get(); s && s->GetTransform().LocalPosition().XY() != sonicPosition) {
    UpdateSonicPosition();
  }
  if (eng::SceneObject* s = shieldButton.Get(); s && s->GetTransform().LocalPosition().XY() != shieldPosition) {
    UpdateShieldPosition();
  }
  // Reached only when no branch above returned. Until no direction fires, the flag stays set and a
  // held stick gives no further steps.
  if (!down && !up && !right && !left) joystickDown = false;
}

// Moves without checking any limit; the caller has to do that first.
void ButtonPositioner::Nudge(int item, float dx, float dy) {
  if (eng::SceneObject* b = ButtonOf(item)) {
    eng::Transform& t = b->GetTransform();
    t.SetLocalPosition(t.LocalPosition() + eng::Vector3(dx, dy, 0));
  }
}

// The first call starts the move and the next one ends it. The highlight's scale tween runs only
// in between, which shows the player that directions now move the button.
void ButtonPositioner::ToggleMove(bool sonic) {
  bool& flag = sonic ? movingSonicButton : movingShieldButton;
  eng::HudScaleTween* tween = (sonic ? sonicHighlightAnim : shieldHighlightAnim).Get();
  flag = !flag;
  if (tween) tween->SetEnabled(flag);
  if (!flag) {
    // The highlight of the item whose move ended goes back to its plain size.
    const size_t item = sonic ? kSonic : kShield;
    // The highlight list is filled in the scene and may be shorter than the item numbers.
    if (item < highlights.size()) {
      if (eng::SceneObject* h = highlights[item].Get()) h->GetTransform().SetLocalScale({1, 1, 1});
    }
  }
}

// Changes only what is on screen. The stored layout stays as it was until SavePositions runs, so
// leaving the menu afterwards undoes the reset.
void ButtonPositioner::ResetAll() {
  jumpTouchSide = "right";
  RefreshTouchText();
  const bool narrow = Narrow();
  SetLocal(sonicButton.Get(), narrow ? kSonicNarrow : kSonicDefault);
  SetLocal(shieldButton.Get(), narrow ? kShieldNarrow : kShieldDefault);
}

// Any value other than "right" turns into "right", so one flip also brings an unexpected stored
// value back to a known side.
void ButtonPositioner::FlipTouchSides() {
  jumpTouchSide = jumpTouchSide == "right" ? "left" : "right";
  RefreshTouchText();
}

// Writes the side and both positions before closing. On a narrow screen the positions are stored
// too, but OnEnable replaces them with the narrow defaults the next time.
void ButtonPositioner::SavePositions() {
  Write(keys::kJumpTouchSide, jumpTouchSide);
  if (eng::SceneObject* s = sonicButton.Get()) Write(keys::kSonicButton, s->GetTransform().LocalPosition());
  if (eng::SceneObject* s = shieldButton.Get()) Write(keys::kShieldButton, s->GetTransform().LocalPosition());
  if (CustomizeControls* screen = customizeControlsScript.Get()) screen->ReturnToMainMenu();
  Object().SetActive(false);
}

// Stores nothing, so unsaved changes are lost: the next OnEnable reads the stored layout again.
void ButtonPositioner::LeaveButtonPositionMenu() {
  if (eng::SceneObject* group = controlsGroup.Get()) group->SetActive(true);
  Object().SetActive(false);
}

// The two labels are set from one test and so always differ. Any value other than "right" shows
// jumping on the left.
void ButtonPositioner::RefreshTouchText() {
  const bool jumpRight = jumpTouchSide == "right";
  if (eng::HudLabel* r = rightSideText.Get()) r->text = jumpRight ? kJumpingText : kMovementText;
  if (eng::HudLabel* l = leftSideText.Get()) l->text = jumpRight ? kMovementText : kJumpingText;
}

// Entries are matched to items by index, so the list must follow the item numbering. A position
// beyond its end leaves every highlight off.
void ButtonPositioner::RefreshHighlights() {
  for (size_t i = 0; i < highlights.size(); ++i) {
    if (eng::SceneObject* h = highlights[i].Get()) h->SetActive(static_cast<int>(i) == position);
  }
}

// Records the x and y that OnFrame compares with to notice that the button has moved; z is
// ignored.
void ButtonPositioner::UpdateSonicPosition() {
  if (eng::SceneObject* s = sonicButton.Get()) sonicPosition = s->GetTransform().LocalPosition().XY();
}

void ButtonPositioner::UpdateShieldPosition() {
  if (eng::SceneObject* s = shieldButton.Get()) shieldPosition = s->GetTransform().LocalPosition().XY();
}

}  // namespace fk
