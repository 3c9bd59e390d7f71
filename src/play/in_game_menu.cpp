/*
 * Turns gamepad bindings and button requests into one choice per showing of the pause menu.
 * OnFrame moves the selection, and both the jump binding and the Request methods end in Choose(),
 * which acts on it. OnEnable puts the selection back on Return and allows a new choice, so the
 * menu is re-armed by hiding and showing its object. The menu binding skips Choose() and goes
 * straight to the delayed return.
 */
#include "play/in_game_menu.h"

#include "play/game_controller.h"
#include "play/pad_binding.h"
#include "progression/missions.h"

namespace fk {

namespace {
// Must equal the number of selections values: OnFrame wraps with it and casts the result back to
// the enum.
constexpr int kEntryCount = 4;
// The game clock stands still while paused: the return waits on real time.
constexpr float kReturnDelaySeconds = 0.2f;

}  // namespace

void InGameMenu::Describe(eng::ClassBuilder<InGameMenu>& c) {
  c.Field("fuzzletIcons", &InGameMenu::fuzzletIcons)
      .Required()
      .Field("gc", &InGameMenu::gc)
      .Required()
      .Field("myAudio", &InGameMenu::myAudio)
      .Field("changeSelection", &InGameMenu::changeSelection)
      .Field("makeSelection", &InGameMenu::makeSelection)
      .Field("missionStatusObject", &InGameMenu::missionStatusObject)
      .Required()
      .Field("controllers", &InGameMenu::controllers)
      .Required()
      .Field("touchControlsGroup", &InGameMenu::touchControlsGroup)
      .Required()
      .Method("RequestReturnToGame", &InGameMenu::RequestReturnToGame)
      .Method("RequestMissions", &InGameMenu::RequestMissions)
      .Method("RequestRestart", &InGameMenu::RequestRestart)
      .Method("RequestQuitToMM", &InGameMenu::RequestQuitToMM);
}

void InGameMenu::OnEnable() {
  selection = selections::Return;
  selectionMade = false;
  // Kept over a visit to the mission panel, which disables and enables the menu again.
  hidTouchControls_ = hidTouchControls_ || (touchControlsGroup && touchControlsGroup->ActiveSelf());
  // Has to come after the ActiveSelf() test, which would otherwise read the group as already
  // hidden and never give it back.
  eng::SetActive(touchControlsGroup, false);
  ShowMarker();
}

void InGameMenu::OnStart() {
  if (Controllers* source = controllers.Get()) gamepadTables = source->gamepadTables;
}

bool InGameMenu::Joystick(int theInput) const { return PadBindingFires(gamepadTables.get(), theInput); }

void InGameMenu::OnFrame() {
  if (Joystick(j_menu)) {
    ShowTouchControlsAgain();
    StartReturn();
  }
  int entry = static_cast<int>(selection);
  if (!joystickActive && Joystick(j_down)) {
    joystickActive = true;
    // Wraps at the end: from QuitToMM, (3 + 1) % 4 is 0, Return.
    selection = static_cast<selections>((entry + 1) % kEntryCount);
    ShowMarker();
  }
  // A down step has already set the latch here, so both bindings in one frame move the marker down
  // only.
  if (!joystickActive && Joystick(j_up)) {
    joystickActive = true;
    // Adding the count first keeps the operand from going negative: from Return, (0 + 4 - 1) % 4
    // is 3, QuitToMM.
    selection = static_cast<selections>((entry + kEntryCount - 1) % kEntryCount);
    ShowMarker();
  }
  // Both directions must be off for one frame before the next step, so going straight from down to
  // up takes none.
  if (joystickActive && !Joystick(j_up) && !Joystick(j_down)) joystickActive = false;
  if (Joystick(j_jump) && !selectionMade) Choose();
}

// Only touch controls the menu hid come back (none when play had already stopped).
void InGameMenu::ShowTouchControlsAgain() {
  if (hidTouchControls_) eng::SetActive(touchControlsGroup, true);
  hidTouchControls_ = false;
}

void InGameMenu::ShowMarker() {
  if (eng::AudioSource* audio = myAudio.Get()) {
    audio->pitch = 1;
    audio->PlayOneShot(changeSelection);
  }
  for (const auto& icon : fuzzletIcons) eng::SetActive(icon, false);
  // With fewer icons than entries, a selection past the end leaves all markers dark instead of
  // indexing out of range.
  const size_t at = static_cast<size_t>(selection);
  if (at < fuzzletIcons.size()) eng::SetActive(fuzzletIcons[at], true);
}

void InGameMenu::Choose() {
  selectionMade = true;
  if (eng::AudioSource* audio = myAudio.Get()) {
    audio->pitch = 1;
    audio->PlayOneShot(makeSelection);
  }
  GameController* controller = gc.Get();
  Missions* missions = controller ? controller->missionsScript.Get() : nullptr;
  switch (selection) {
    case selections::Return:
      ShowTouchControlsAgain();
      StartReturn();
      break;
    case selections::Missions:
      // The panel brings the menu back when it closes.
      if (missionStatusObject && !missionStatusObject->ActiveSelf()) {
        missionStatusObject->SetActive(true);
        // When the object is enabled again, OnEnable clears selectionMade, while hidTouchControls_
        // still remembers that the touch controls are to be given back.
        Object().SetActive(false);
      }
      break;
    case selections::Restart:
      // A missing Missions script skips only this reset; the reload below still goes ahead.
      if (missions) missions->ResetInOneGameProgress();
      if (controller) controller->ReloadGame();
      break;
    case selections::QuitToMM:
      if (missions) missions->ResetInOneGameProgress();
      if (controller) controller->LoadMainMenu();
      break;
  }
}

void InGameMenu::StartReturn() { StartRoutine(ReturnToGame()); }

eng::Routine InGameMenu::ReturnToGame() {
  // The controller is looked up after the wait, so one that has gone by then is simply skipped.
  co_await eng::WaitRealSeconds{kReturnDelaySeconds};
  if (GameController* controller = gc.Get()) controller->PauseGameStatusChange();
}

void InGameMenu::RequestReturnToGame() {
  if (selectionMade) return;
  // Sets the entry without ShowMarker(), so only the choice sound plays and the marker stays where
  // it was.
  selection = selections::Return;
  Choose();
}
void InGameMenu::RequestMissions() {
  if (selectionMade) return;
  selection = selections::Missions;
  Choose();
}
void InGameMenu::RequestRestart() {
  if (selectionMade) return;
  selection = selections::Restart;
  Choose();
}
void InGameMenu::RequestQuitToMM() {
  if (selectionMade) return;
  selection = selections::QuitToMM;
  Choose();
}

}  // namespace fk
