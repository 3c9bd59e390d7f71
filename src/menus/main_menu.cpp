/*
 * Runs the title menu as a state machine: menuMode says which page is up, and the list pages each
 * keep a selection index. OnFrame turns gamepad bindings into Step, LeftAction, RightAction or
 * MakeSelection, which act according to the mode; the main, play and continue buttons set an index
 * and call the same MakeSelection. Page changes switch scene groups on and off and start Refresh
 * or RefreshAudioMenu, coroutines that move the highlight first and show the info text later.
 * StartGame writes the stored values of the chosen game and then starts LoadSceneNow, which leaves
 * the scene.
 */
#include "menus/main_menu.h"

#include <array>

#include "common/level_codes.h"
#include "common/scene_names.h"
#include "common/screen_shape.h"
#include "common/stored_keys.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr int kFrameRate = 60;
constexpr float kNarrowCameraSize = 0.75f;
// Tied to the factor 2 in FadeIn: 1 - 2 * 0.5 is 0, so the cover is clear when this time is up.
// Change both together.
constexpr float kFadeSeconds = 0.5f;
constexpr float kPopSeconds = 0.1f;
// Delay added per item, so the third item of a page starts 0.2 s after the first.
constexpr float kPopStagger = 0.1f;
constexpr float kLoadDelay = 0.1f;
constexpr float kAxisPast = 0.5f;  // a stick binding counts past half way
constexpr int kEasyHearts = 10, kNormalHearts = 5;
// Positions in kMainItems, and in mainMenuObjects, which has to keep the same order.
constexpr int kSkippedHighScores = 3, kSkippedLanguage = 5, kQuitItem = 6;
// Used as indexes into the tables in Refresh and into kPopWait, so all of them must keep this
// order. A page without a number passes -1 to OpenPage.
constexpr int kMainPage = 0, kPlayPage = 1, kContinuePage = 2, kOptionsPage = 3;
constexpr int kOptionsBack = 4;
// The back row is the last of the four, counted from 0.
constexpr int kAudioRows = 4, kAudioBackRow = 3;

// control is the name Pressed_MM_Button looks for; info is the text Refresh shows for the same
// position.
struct MainItem {
  const char* control;
  const char* info;
};
// The position is the value of mainMenuSelection: 0 opens the play page, 4 the options and 6
// quits. Reordering the rows means changing MakeSelection and the item constants above as well.
constexpr std::array<MainItem, 7> kMainItems{{
    {"playText", "Start playing Fuzzlet Kerflumps!"},
    {"customizeText", "Customize the Fuzzlet's appearance."},
    {"sideMissionsText", "Complete side missions to\nunlock new outfits."},
    {"highScoresText", "Review the high scores.\n***Currently not available***"},
    {"optionsText", "Adjust the game settings."},
    {"localizationGroup", "Select the language.\n***Currently, English is the only selection***"},
    {"quitText", "Quit the game."},
}};
constexpr const char* kPlayInfo =
    "Easy: more health, fewer traps & enemies,\nkeeps progress on every level.\nNormal: less health, more traps & "
    "enemies,\nkeeps progress on every 4th level.\nHard: less health, lots of traps & enemies,\neach new game starts "
    "at level 1.";
constexpr const char* kBackInfo = "Go back to the Main Menu";
constexpr const char* kRestartInfo =
    "RESTART THE GAME\nBegin playing from the start of the game.\nReturning to the first UNDERGROUND level";
constexpr const char* kInfoHighlightText = "Get info about these\nmain menu selections";
// Refresh uses the stored language as a sprite name only if it is one of these; with another value
// the flag stays as it is.
constexpr std::array<const char*, 8> kLanguages{"English", "Chinese", "French", "German",
                                                "Italian", "Japanese", "Korean", "Spanish"};
// Indexed by page: the time from the start of the pop-in to the info text. With seven items the
// last pop starts at 0.6 s and takes 0.1 s, which fills the main page's 0.7 s.
constexpr float kPopWait[] = {0.7f, 0.5f, 0.5f, 0.6f};
// Item 0 (screen resolution) has no text: only its touch control reaches it.
constexpr std::array<const char*, 5> kOptionsInfo{
    "", "CONTROLS\nCustomize the input controls.",
    "AUDIO AND TEXT\nCustomize the sound\nand music. Also set up\nlocalized subtitles",
    "CREDITS\nCheck out the names\nof the people who\nmade this game possible ? ", kBackInfo};
constexpr std::array<const char*, kAudioRows> kAudioInfo{
    "AUDIO\nControl the global audio setting.", "MUSIC\nControl the music volume level.",
    "SUBTITLES\nSelect if you want subtitles\nduring the cutscene.", "BACK\nReturn to the OPTIONS menu."};

// The controls screen's operations, called by name (its component lives with the player's code).
const eng::Name kMoveSelectionUp("MoveSelectionUp");
const eng::Name kMoveSelectionDown("MoveSelectionDown");
const eng::Name kMoveSelectionLeft("MoveSelectionLeft");
const eng::Name kMoveSelectionRight("MoveSelectionRight");
const eng::Name kSelectUpdateControl("SelectUpdateControl");

// A reference that resolves to null counts as not shown.
bool IsShown(const eng::ObjectRef& o) {
  eng::SceneObject* s = o.Get();
  return s && s->ActiveSelf();
}
void SetText(const eng::Ref<eng::HudLabel>& label, const char* text) {
  if (eng::HudLabel* l = label.Get()) l->text = text;
}
void Send(const eng::ObjectRef& o, const eng::Name& method) {
  if (eng::SceneObject* s = o.Get()) s->SendMessage(method);
}

}  // namespace

void MainMenu::Describe(eng::ClassBuilder<MainMenu>& c) {
  c.Field("menuMode", &MainMenu::menuMode)
      .Field("mainMenuGroup", &MainMenu::mainMenuGroup)
      .Field("mainMenuObjects", &MainMenu::mainMenuObjects)
      .Field("mainMenuHighlights", &MainMenu::mainMenuHighlights)
      .Field("localizationImage", &MainMenu::localizationImage)
      .Field("mainMenuInfoGroup", &MainMenu::mainMenuInfoGroup)
      .Field("mainMenuInfoHighlight", &MainMenu::mainMenuInfoHighlight)
      .Field("playGameMenuGroup", &MainMenu::playGameMenuGroup)
      .Field("playGameObjects", &MainMenu::playGameObjects)
      .Field("playGameHighlights", &MainMenu::playGameHighlights)
      .Field("continueGameMenuGroup", &MainMenu::continueGameMenuGroup)
      .Field("continueGameObjects", &MainMenu::continueGameObjects)
      .Field("continueGameHighlights", &MainMenu::continueGameHighlights)
      .Field("customizeLeftButton", &MainMenu::customizeLeftButton)
      .Field("customizeRightButton", &MainMenu::customizeRightButton)
      .Field("customizationGroup", &MainMenu::customizationGroup)
      .Field("outfitNameText", &MainMenu::outfitNameText)
      .Field("colorText", &MainMenu::colorText)
      .Field("selectOutfitText", &MainMenu::selectOutfitText)
      .Field("customizationObjects", &MainMenu::customizationObjects)
      .Field("customizationHighlights", &MainMenu::customizationHighlights)
      .Field("topMounts", &MainMenu::topMounts)
      .Field("midMounts", &MainMenu::midMounts)
      .Field("bottomMounts", &MainMenu::bottomMounts)
      .Field("playerGroup", &MainMenu::playerGroup)
      .Field("customizeChoicesTextGroup", &MainMenu::customizeChoicesTextGroup)
      .Field("customizeColorGroup", &MainMenu::customizeColorGroup)
      .Field("baseballCap", &MainMenu::baseballCap)
      .Field("cowboyHat", &MainMenu::cowboyHat)
      .Field("hairBow", &MainMenu::hairBow)
      .Field("punkHair", &MainMenu::punkHair)
      .Field("tennisHeadband", &MainMenu::tennisHeadband)
      .Field("wizardHat", &MainMenu::wizardHat)
      .Field("colorSelectHighlights", &MainMenu::colorSelectHighlights)
      .Field("redColorValueText", &MainMenu::redColorValueText)
      .Field("greenColorValueText", &MainMenu::greenColorValueText)
      .Field("blueColorValueText", &MainMenu::blueColorValueText)
      .Field("lockedButtonAnim", &MainMenu::lockedButtonAnim)
      .Field("optionsMenuGroup", &MainMenu::optionsMenuGroup)
      .Field("optionsObjects", &MainMenu::optionsObjects)
      .Field("optionsHighlights", &MainMenu::optionsHighlights)
      .Field("controlsScript", &MainMenu::controlsScript)
      .Field("audioHighlight", &MainMenu::audioHighlight)
      .Field("musicHighlight", &MainMenu::musicHighlight)
      .Field("subtitlesHighlight", &MainMenu::subtitlesHighlight)
      .Field("audioBackHighlight", &MainMenu::audioBackHighlight)
      .Field("audioSelectText", &MainMenu::audioSelectText)
      .Field("musicSelectText", &MainMenu::musicSelectText)
      .Field("subtitlesSelectText", &MainMenu::subtitlesSelectText)
      .Field("soundController", &MainMenu::soundController)
      .Field("musicController", &MainMenu::musicController)
      .Field("resolutionMenuGroup", &MainMenu::resolutionMenuGroup)
      .Field("creditsMenuGroup", &MainMenu::creditsMenuGroup)
      .Field("audioMenuGroup", &MainMenu::audioMenuGroup)
      .Field("generalMessage", &MainMenu::generalMessage)
      .Field("loadingText", &MainMenu::loadingText)
      .Field("blackScreen", &MainMenu::blackScreen)
      .Field("myAudio", &MainMenu::myAudio)
      .Field("selectionChange", &MainMenu::selectionChange)
      .Field("selectionMade", &MainMenu::selectionMade)
      .Field("versionText", &MainMenu::versionText)
      .Field("missionStatusObject", &MainMenu::missionStatusObject)
      .Field("leaderboardsObject", &MainMenu::leaderboardsObject)
      .Field("controllers", &MainMenu::controllers)
      .Field("uiCamera", &MainMenu::uiCamera)
      .Field("logo", &MainMenu::logo)
      .Method("Pressed_MM_Button", &MainMenu::Pressed_MM_Button)
      .Method("ButtonSelectPlayEasy", &MainMenu::ButtonSelectPlayEasy)
      .Method("ButtonSelectPlayNormal", &MainMenu::ButtonSelectPlayNormal)
      .Method("ButtonSelectPlayHard", &MainMenu::ButtonSelectPlayHard)
      .Method("ButtonSelectContinue", &MainMenu::ButtonSelectContinue)
      .Method("ButtonSelectRestart", &MainMenu::ButtonSelectRestart)
      .Method("ShowMainMenuInfo", &MainMenu::ShowMainMenuInfo)
      .Method("ReturnToMainMenu", &MainMenu::ReturnToMainMenu)
      .Method("TempPostScore", &MainMenu::TempPostScore)
      .Method("LoadControllerSettings", &MainMenu::LoadControllerSettings)
      .Method("ReturnFromCustomizeControls", &MainMenu::ReturnFromCustomizeControls)
      .Method("SelectChangeResolution", &MainMenu::SelectChangeResolution)
      .Method("SelectControls", &MainMenu::SelectControls)
      .Method("SelectAudio", &MainMenu::SelectAudio)
      .Method("SelectCredits", &MainMenu::SelectCredits)
      .Method("ReturnToOptionsMenu", &MainMenu::ReturnToOptionsMenu)
      .Method("SetAudioOff", &MainMenu::SetAudioOff)
      .Method("SetAudioOn", &MainMenu::SetAudioOn)
      .Method("SetMusicOff", &MainMenu::SetMusicOff)
      .Method("SetMusicOn", &MainMenu::SetMusicOn)
      .Method("SetSubtitlesOff", &MainMenu::SetSubtitlesOff)
      .Method("SetSubtitlesOn", &MainMenu::SetSubtitlesOn)
      .Method("ButtonRightPressed", &MainMenu::ButtonRightPressed)
      .Method("ButtonLeftPressed", &MainMenu::ButtonLeftPressed)
      .Method("ButtonCustomizeColorPressed", &MainMenu::ButtonCustomizeColorPressed)
      .Method("ChangeColorRequest", &MainMenu::ChangeColorRequest)
      .Method("RedColorHigher", &MainMenu::RedColorHigher)
      .Method("GreenColorHigher", &MainMenu::GreenColorHigher)
      .Method("BlueColorHigher", &MainMenu::BlueColorHigher)
      .Method("RedColorLower", &MainMenu::RedColorLower)
      .Method("GreenColorLower", &MainMenu::GreenColorLower)
      .Method("BlueColorLower", &MainMenu::BlueColorLower)
      .Method("SelectOutfit", &MainMenu::SelectOutfit)
      .Method("AcceptColorChanges", &MainMenu::AcceptColorChanges)
      .Method("CancelColorChanges", &MainMenu::CancelColorChanges);
}

void MainMenu::OnCreate() {
  if (IsNarrowScreen(eng::Screen::width(), eng::Screen::height())) {
    if (eng::Camera* camera = uiCamera.Get()) camera->orthographicSize = kNarrowCameraSize;
    eng::SetActive(logo, false);
  }
  // Has to be active before OnStart, which starts the fade only for an active cover.
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(true);
}

void MainMenu::OnStart() {
  if (eng::HudLabel* version = versionText.Get()) version->text = "Version " + eng::SystemServices::Version();
  mainMenuSelection = 0;
  eng::SystemServices& system = eng::SystemServices::Current();
  system.SetTargetFrameRate(kFrameRate);
  // FadeIn ends by starting the first Refresh of the main page, and it is that call which scales
  // up the items flattened below. Without the fade they would stay at a height of 0.01.
  if (eng::HudSprite* black = blackScreen.Get(); black && black->Object().ActiveSelf()) StartRoutine(FadeIn());
  for (const eng::ObjectRef& item : mainMenuObjects) {
    if (eng::SceneObject* o = item.Get()) o->GetTransform().SetLocalScale({1, 0.01f, 1});
  }
  system.SetCursorVisible(true);
  LoadControllerSettings();
}

// Works from the clock instead of counting steps, so its length does not depend on the step rate.
// After 0.2 s the alpha is 0.6. The first step later than 0.5 s switches the cover off and pops in
// the main page.
eng::Routine MainMenu::FadeIn() {
  const float start = eng::Time::time();
  while (true) {
    co_await eng::NextPhysicsStep{};
    // Resolved again after each wait, since the sprite may be gone by then.
    eng::HudSprite* black = blackScreen.Get();
    if (black == nullptr) co_return;
    const float passed = eng::Time::time() - start;
    black->SetColor({0, 0, 0, eng::math::Clamp01(1 - 2 * passed)});
    if (passed > kFadeSeconds) {
      black->Object().SetActive(false);
      StartRoutine(Refresh(kMainPage, true));
      co_return;
    }
  }
}

// Takes the bindings over from controllers at start and whenever it is called by its registered
// name. Without controllers nothing changes, and as long as gamepadTables is unset Joystick
// reports no input.
void MainMenu::LoadControllerSettings() {
  const Controllers* c = controllers.Get();
  if (c == nullptr) return;
  k_left = c->k_left, k_right = c->k_right, k_up = c->k_up, k_down = c->k_down, k_jump = c->k_jump;
  k_shields = c->k_shields, k_sonic = c->k_sonic, k_zoom = c->k_zoom, k_menu = c->k_menu;
  gamepadTables = c->gamepadTables;
}

// Reports a new press, not a hold. j_inputVal picks the source: -1 or 1 reads the binding's axis
// in that direction, 0 reads its key number, and another value gives false. Unset tables, or an
// index outside 0 to kBindingCount - 1, return before the arrays are touched.
bool MainMenu::Joystick(int theInput) const {
  if (!gamepadTables || theInput < 0 || theInput >= kBindingCount) return false;
  const auto i = static_cast<size_t>(theInput);
  const int direction = gamepadTables->j_inputVal[i];
  switch (direction) {
    case -1:
    case 1: {
      // A stick held on an action is one press, as a button is.
      const std::string& axis = gamepadTables->j_inputAxis[i];
      return AxisBindingEdge(eng::Input::GetAxisRaw(axis), eng::Input::GetAxisLastFrame(axis), direction,
                             kAxisPast, false);
    }
    case 0: {
      // A number that gives no key code counts as not pressed.
      auto key = eng::KeyCodeFromInt(gamepadTables->j_input[i]);
      return key && eng::Input::GetKeyDown(*key);
    }
    default: return false;
  }
}

// Counterpart of Joystick for holding: it stays true while the key is down or the axis is past the
// threshold. Here a j_inputVal other than 0 is passed on as an axis direction.
bool MainMenu::JoystickHeld(int theInput) const {
  if (!gamepadTables || theInput < 0 || theInput >= kBindingCount) return false;
  const auto i = static_cast<size_t>(theInput);
  const int direction = gamepadTables->j_inputVal[i];
  if (direction == 0) {
    auto key = eng::KeyCodeFromInt(gamepadTables->j_input[i]);
    return key && eng::Input::GetKey(*key);
  }
  return AxisBindingFires(eng::Input::GetAxisRaw(gamepadTables->j_inputAxis[i]), direction, kAxisPast);
}

// joystickActive lets one gamepad input act at a time: the first to act sets it, and a second in
// the same frame returns. After a direction the flag outlives its frame, because that press still
// reads as new in the test at the end. After a jump alone it is released in the same frame.
void MainMenu::OnFrame() {
  if (Joystick(j_right) || buttonRight) {
    if (joystickActive) return;
    buttonRight = false;
    joystickActive = true;
    RightAction();
  }
  if (Joystick(j_left) || buttonLeft) {
    if (joystickActive) return;
    buttonLeft = false;
    joystickActive = true;
    LeftAction();
  }
  if (Joystick(j_down)) {
    if (joystickActive) return;
    joystickActive = true;
    // Closing the info highlight lights the current item again, and the step then moves on from
    // that item.
    if (IsShown(mainMenuInfoHighlight)) HideMainMenuInfoHighlight();
    Step(1);
  }
  if (Joystick(j_up)) {
    if (joystickActive) return;
    joystickActive = true;
    if (IsShown(mainMenuInfoHighlight)) HideMainMenuInfoHighlight();
    Step(-1);
  }
  if (Joystick(j_jump)) {
    if (joystickActive) return;
    joystickActive = true;
    // The info page has nothing to select, so a jump just closes it.
    if (menuMode == MenuModes::MainMenuInfo) {
      ReturnToMainMenu();
    } else if (menuMode == MenuModes::Controls) {
      SelectionMadeSound();
      Send(controlsScript, kSelectUpdateControl);
    } else {
      MakeSelection();
    }
  }
  if (joystickActive && !Joystick(j_left) && !Joystick(j_right) && !Joystick(j_up) && !Joystick(j_down)) {
    joystickActive = false;
  }
}

// by is 1 for down and -1 for up. Pages with an index here move it, play the sound and start a
// redraw; the controls and customize pages are handed the step instead.
void MainMenu::Step(int by) {
  auto wrap = [](int value, size_t count) {
    // An empty list counts as one item, which avoids a division by zero and gives index 0.
    const int n = count == 0 ? 1 : static_cast<int>(count);
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with seven items, a step up from 0 gives -1, then 6.
    return (value % n + n) % n;
  };
  switch (menuMode) {
    case MenuModes::MainMenu: {
      // With seven items, down from 2 gives 3 and is moved on to 4; up from 6 gives 5 and is moved
      // on to 4. One extra step is enough because the two skipped positions are not neighbours.
      int next = wrap(mainMenuSelection + by, mainMenuObjects.size());
      // The gamepad never lands on the high scores or the language.
      if (next == kSkippedHighScores || next == kSkippedLanguage) next = wrap(next + by, mainMenuObjects.size());
      mainMenuSelection = next;
      NewSelectionSound();
      StartRoutine(Refresh(kMainPage, false));
      break;
    }
    case MenuModes::Play:
      playGameSelection = wrap(playGameSelection + by, playGameObjects.size());
      NewSelectionSound();
      StartRoutine(Refresh(kPlayPage, false));
      break;
    case MenuModes::ContinueSelect:
      continueGameSelection = wrap(continueGameSelection + by, continueGameObjects.size());
      NewSelectionSound();
      StartRoutine(Refresh(kContinuePage, false));
      break;
    case MenuModes::Options: {
      // The gamepad cycles through items 1 to the last; item 0 has only its touch control.
      const int last = static_cast<int>(optionsObjects.size()) - 1;
      // With five items last is 4: down from 4 goes to 1, and up from 1 goes to 4. Down from 0
      // joins the cycle at 1.
      if (by > 0) {
        optionsSelection = optionsSelection + 1 > last ? 1 : optionsSelection + 1;
      } else {
        optionsSelection = optionsSelection <= 1 ? last : optionsSelection - 1;
      }
      NewSelectionSound();
      StartRoutine(Refresh(kOptionsPage, false));
      break;
    }
    case MenuModes::Audio:
      audioSelection = wrap(audioSelection + by, kAudioRows);
      NewSelectionSound();
      StartRoutine(RefreshAudioMenu());
      break;
    case MenuModes::Controls:
      NewSelectionSound();
      Send(controlsScript, by > 0 ? kMoveSelectionDown : kMoveSelectionUp);
      break;
    // The sideways step comes first and the vertical one second; LeftAction and RightAction pass
    // -1 or 1 as the first.
    case MenuModes::Customize: CustomizeInput(0, by); break;
    default: break;
  }
}

void MainMenu::RightAction() {
  switch (menuMode) {
    case MenuModes::MainMenu:
      // The info control is the one thing beside the item list, so left and right both toggle it.
      IsShown(mainMenuInfoHighlight) ? HideMainMenuInfoHighlight() : ShowMainMenuInfoHighlight();
      break;
    case MenuModes::Audio:
      // The back row has no value to switch, so right does nothing here and makes no sound.
      if (audioSelection == kAudioBackRow) break;
      SwitchAudioRow();
      NewSelectionSound();
      break;
    case MenuModes::Controls: Send(controlsScript, kMoveSelectionRight); break;
    case MenuModes::Customize: CustomizeInput(1, 0); break;
    default: break;
  }
}

void MainMenu::LeftAction() {
  switch (menuMode) {
    case MenuModes::MainMenu:
      IsShown(mainMenuInfoHighlight) ? HideMainMenuInfoHighlight() : ShowMainMenuInfoHighlight();
      break;
    case MenuModes::Audio:
      // The sound comes first here, on the back row too.
      NewSelectionSound();
      SwitchAudioRow();
      break;
    case MenuModes::Controls: Send(controlsScript, kMoveSelectionLeft); break;
    case MenuModes::Customize: CustomizeInput(-1, 0); break;
    default: break;
  }
}

// Flips the selected row from its stored value, not from its label. Storage is written before a
// controller is told to update, so the new value is already in place by then. The back row falls
// to the default and changes nothing.
void MainMenu::SwitchAudioRow() {
  switch (audioSelection) {
    case 0: {
      const bool on = Read(keys::kAudio) == "on";
      SetText(audioSelectText, on ? "Off" : "On");
      Write(keys::kAudio, std::string(on ? "off" : "on"));
      if (SoundOnOff* sound = soundController.Get()) sound->UpdateSound();
      break;
    }
    case 1: {
      const bool on = Read(keys::kMusic) == "on";
      SetText(musicSelectText, on ? "Off" : "On");
      Write(keys::kMusic, std::string(on ? "off" : "on"));
      if (MusicOnOff* music = musicController.Get()) music->UpdateMusic();
      break;
    }
    case 2: {
      const bool on = Read(keys::kSubtitles);
      SetText(subtitlesSelectText, on ? "Off" : "On");
      Write(keys::kSubtitles, !on);
      break;
    }
    default: break;
  }
}

void MainMenu::ShowMainMenuInfoHighlight() {
  eng::SetActive(mainMenuInfoHighlight, true);
  if (MessageBox* box = generalMessage.Get()) {
    box->HideMessage();
    box->ShowMessage(kInfoHighlightText, false);
  }
  // mainMenuSelection is kept while the item highlights are off, which lets
  // HideMainMenuInfoHighlight light the right one again.
  for (const eng::ObjectRef& h : mainMenuHighlights) eng::SetActive(h, false);
}

void MainMenu::HideMainMenuInfoHighlight() {
  eng::SetActive(mainMenuInfoHighlight, false);
  if (MessageBox* box = generalMessage.Get()) box->HideMessage();
  for (size_t i = 0; i < mainMenuHighlights.size(); ++i) {
    eng::SetActive(mainMenuHighlights[i], static_cast<int>(i) == mainMenuSelection);
  }
}

// Common page change. A null object is skipped, and page -1 starts no Refresh, as for missions and
// leaderboards, which are not in its tables. Set the new page's selection before calling, because
// Refresh reads it as soon as it runs.
void MainMenu::OpenPage(eng::SceneObject* show, eng::SceneObject* hide, int page, MenuModes mode) {
  if (hide) hide->SetActive(false);
  if (show) show->SetActive(true);
  if (page >= 0) StartRoutine(Refresh(page, true));
  menuMode = mode;
  SelectionMadeSound();
}

// Confirms whatever is selected on the current page. Gamepad and buttons meet here, so menuMode
// and that page's index must both be right before the call.
void MainMenu::MakeSelection() {
  switch (menuMode) {
    case MenuModes::MainMenu:
      // The info highlight outranks the item index, which is still set underneath it.
      if (IsShown(mainMenuInfoHighlight)) return ShowMainMenuInfo();
      switch (mainMenuSelection) {
        case 0:
          // Reset before OpenPage, so that its Refresh lights the first item.
          playGameSelection = 0;
          return OpenPage(playGameMenuGroup.Get(), mainMenuGroup.Get(), kPlayPage, MenuModes::Play);
        case 1: return EnterCustomize();
        case 2: return OpenPage(missionStatusObject.Get(), mainMenuGroup.Get(), -1, MenuModes::Missions);
        case 3: return OpenPage(leaderboardsObject.Get(), mainMenuGroup.Get(), -1, MenuModes::Leaderboards);
        case 4:
          // Hidden here because EnterOptions is also the way back from the credits and does not
          // touch this group.
          eng::SetActive(mainMenuGroup, false);
          return EnterOptions();
        case kQuitItem:
          SelectionMadeSound();
          eng::SystemServices::Current().Quit();
          return;
        // Covers item 5, the language, which has no action.
        default: return;
      }
    case MenuModes::Play:
      if (playGameSelection == 0 || playGameSelection == 1) {
        const std::string mode = playGameSelection == 0 ? "easy" : "normal";
        SelectionMadeSound();
        // Stored before going on, because the continue page, ContinueText and ClearValues all read
        // the mode from storage.
        Write(keys::kGameMode, mode);
        const keys::CheckpointKeys& saved = mode == "easy" ? keys::kEasySaved : keys::kNormalSaved;
        // Progress equal to the new-game code means there is nothing to resume, so the continue
        // page is skipped.
        if (Read(saved.progress) == kNewGameLevelCode) return StartGame(mode);
        continueGameSelection = 0;
        eng::SetActive(continueGameMenuGroup, true);
        eng::SetActive(playGameMenuGroup, false);
        StartRoutine(Refresh(kContinuePage, true));
        menuMode = MenuModes::ContinueSelect;
      } else if (playGameSelection == 2) {
        SelectionMadeSound();
        // Hard does not look at saved progress: it has no continue page and starts a new game each
        // time.
        Write(keys::kGameMode, std::string("hard"));
        StartGame("hard");
      } else if (playGameSelection == 3) {
        ReturnToMainMenu();
      }
      return;
    case MenuModes::ContinueSelect: {
      // The choice made on the play page comes back from storage. That page opens this one for
      // easy and normal only.
      const bool easy = Read(keys::kGameMode) == "easy";
      if (continueGameSelection == 0) {
        SelectionMadeSound();
        StartGame(easy ? "easyContinue" : "normalContinue");
      } else if (continueGameSelection == 1) {
        SelectionMadeSound();
        // Restarting takes StartGame's new-game branch, which sets the mode's saved progress back
        // to the new-game code.
        StartGame(easy ? "easy" : "normal");
      } else if (continueGameSelection == 2) {
        playGameSelection = 0;
        OpenPage(playGameMenuGroup.Get(), continueGameMenuGroup.Get(), kPlayPage, MenuModes::Play);
      }
      return;
    }
    case MenuModes::Missions: return ReturnToMainMenu();
    case MenuModes::Options:
      switch (optionsSelection) {
        case 0: return SelectChangeResolution();
        case 1: return SelectControls();
        case 2: return SelectAudio();
        case 3: return SelectCredits();
        case kOptionsBack: return ReturnToMainMenu();
        default: return;
      }
    case MenuModes::Audio:
      // Makes the same flips as SwitchAudioRow, but through the setters. The back row returns
      // before the redraw below, as its page is closing.
      switch (audioSelection) {
        case 0: Read(keys::kAudio) == "on" ? SetAudioOff() : SetAudioOn(); break;
        case 1: Read(keys::kMusic) == "on" ? SetMusicOff() : SetMusicOn(); break;
        case 2: Read(keys::kSubtitles) ? SetSubtitlesOff() : SetSubtitlesOn(); break;
        default: return ReturnToOptionsMenu();
      }
      StartRoutine(RefreshAudioMenu());
      return;
    case MenuModes::Credits:
      eng::SetActive(creditsMenuGroup, false);
      return EnterOptions();
    case MenuModes::Customize: return CustomizeSelect();
    default: return;
  }
}

// Takes one of five words. easy, normal and hard start afresh with the first cut scene;
// easyContinue and normalContinue copy the mode's checkpoint into the live values and go to the
// progress menu. The second half tests for easyContinue alone, so another word would be handled as
// normalContinue.
void MainMenu::StartGame(const std::string& gameMode) {
  Write(keys::kTheMessage, std::string());
  Write(keys::kAtGameStart, std::string("shuffleLevels"));
  if (gameMode == "easy" || gameMode == "normal" || gameMode == "hard") {
    Write(keys::kContinueGame, false);
    // Chooses the hearts by the stored kGameMode, not by gameMode, so the caller must have written
    // the mode already.
    ClearValues();
    Write(keys::kActiveWorld, kNewGameLevelCode);
    // Just the chosen mode's progress is reset; the checkpoints of the other modes are kept.
    if (gameMode == "easy") Write(keys::kEasySaved.progress, kNewGameLevelCode);
    if (gameMode == "normal") Write(keys::kNormalSaved.progress, kNewGameLevelCode);
    if (gameMode == "hard") Write(keys::kHardSavedProgress, kNewGameLevelCode);
    StartRoutine(LoadSceneNow(std::string(scenes::kCutScene01)));
    return;
  }
  const bool easy = gameMode == "easyContinue";
  const keys::CheckpointKeys& saved = easy ? keys::kEasySaved : keys::kNormalSaved;
  // From here the checkpoint is copied over the live values, while the saved set itself stays
  // unchanged.
  Write(keys::kActiveWorld, Read(saved.progress));
  // The mode's own hearts, whatever game was played last.
  Write(keys::kHealthMax, easy ? kEasyHearts : kNormalHearts);
  Write(keys::kHealth, Read(saved.health));
  Write(keys::kSonicAttack, Read(saved.sonicAttack));
  Write(keys::kShield, Read(saved.shield));
  Write(keys::kQTC, Read(saved.qtc));
  Write(keys::kGems, Read(saved.gems));
  Write(keys::kScore, Read(saved.score));
  // These are not among the values copied above, so without the reset they would keep what the
  // last game left. The total score has already been restored.
  for (const keys::IntKey* k : {&keys::kTimeBonus, &keys::kShieldBonus, &keys::kSonicAttackBonus, &keys::kUndamagedBonus,
                                &keys::kScorePreBonus, &keys::kScoreThisLevel}) {
    Write(*k, 0);
  }
  Write(keys::kContinueGame, true);
  StartRoutine(LoadSceneNow(std::string(scenes::kProgressMenu)));
}

// Sets up a new game's live values. Easy gets 10 hearts; normal and hard both get 5.
void MainMenu::ClearValues() {
  const int hearts = Read(keys::kGameMode) == "easy" ? kEasyHearts : kNormalHearts;
  Write(keys::kHealthMax, hearts);
  Write(keys::kHealth, hearts);
  for (const keys::IntKey* k : {&keys::kQTC, &keys::kGems, &keys::kShield, &keys::kSonicAttack}) Write(*k, 0);
  Write(keys::kTotalTime, 0.0f);
  Write(keys::kTheMessage, std::string());
  for (const keys::IntKey* k : {&keys::kScore, &keys::kScorePreBonus, &keys::kScoreThisLevel, &keys::kTimeBonus,
                                &keys::kShieldBonus, &keys::kSonicAttackBonus, &keys::kUndamagedBonus}) {
    Write(*k, 0);
  }
}

// Takes the name by value: the callers pass a temporary string, and the coroutine still needs it
// after the wait.
eng::Routine MainMenu::LoadSceneNow(std::string theScene) {
  eng::SetActive(playGameMenuGroup, false);
  eng::SetActive(continueGameMenuGroup, false);
  eng::SetActive(loadingText, true);
  // Leaves time for the loading text to be drawn before the scene change is requested.
  co_await eng::WaitSeconds{kLoadDelay};
  // StartGame passes just two scenes, so this test tells a new game from a continued one.
  if (theScene == scenes::kCutScene01) {
    Write(keys::kActiveWorld, kNewGameLevelCode);
    Write(keys::kShowScore, false);
  } else {
    Write(keys::kShowScore, true);
  }
  eng::Engine::Current().LoadScene(theScene);
}

std::string MainMenu::ContinueText() {
  static const char* const kOrdinals[] = {"first", "second", "third", "fourth"};
  static const char* const kWorlds[] = {"UNDERGROUND", "CANYON", "JUNGLE", "SPACESHIP"};
  // The level that Continue resumes: the mode's checkpoint, not the level last played.
  const bool easy = Read(keys::kGameMode) == "easy";
  const int code = Read(easy ? keys::kEasySaved.progress : keys::kNormalSaved.progress);
  // The code is the world's number times ten plus the level within it: 23 gives section 3 and w 2,
  // which reads as the third level of the CANYON environment.
  const int section = code % 10;
  const int w = code / 10;
  // A section or world outside 1 to 4 leaves its word empty instead of reading outside the table.
  const std::string ordinal = section >= 1 && section <= 4 ? kOrdinals[section - 1] : "";
  const std::string world = w >= 1 && w <= 4 ? kWorlds[w - 1] : "";
  return "CONTINUE PREVIOUS GAME\nContinue playing from the " + ordinal + " level\nof the " + world + " environment.";
}

// Redraws a page in two stages: the highlight, and on a first display the pop-in, come at once,
// and the info text follows after a wait. page must be 0 to 3, as it indexes the tables directly.
// Without firstDisplay the items keep their scale and the text comes on the next frame.
eng::Routine MainMenu::Refresh(int page, bool firstDisplay) {
  const std::vector<eng::ObjectRef>* pageItems[] = {&mainMenuObjects, &playGameObjects, &continueGameObjects, &optionsObjects};
  const std::vector<eng::ObjectRef>* pageHighlights[] = {&mainMenuHighlights, &playGameHighlights,
                                                         &continueGameHighlights, &optionsHighlights};
  const int selections[] = {mainMenuSelection, playGameSelection, continueGameSelection, optionsSelection};
  const std::vector<eng::ObjectRef>& items = *pageItems[page];
  const std::vector<eng::ObjectRef>& highlights = *pageHighlights[page];
  const int selection = selections[page];
  for (const eng::ObjectRef& h : highlights) eng::SetActive(h, false);
  // All highlights were just switched off, so a selection without a highlight object of its own
  // leaves none lit.
  if (selection >= 0 && static_cast<size_t>(selection) < highlights.size()) eng::SetActive(highlights[static_cast<size_t>(selection)], true);
  // Cleared before the wait, so that the previous item's text does not stand beside the new
  // highlight.
  if (MessageBox* box = generalMessage.Get()) box->HideMessage();
  if (page == kMainPage) {
    const std::string language = Read(keys::kLocalization);
    for (const char* known : kLanguages) {
      if (language == known) {
        if (eng::HudSprite* flag = localizationImage.Get()) flag->spriteName = language;
      }
    }
  }
  if (firstDisplay) {
    for (size_t k = 0; k < items.size(); ++k) {
      eng::SceneObject* item = items[k].Get();
      // k still advances past a missing item, so the items after it keep their place in the
      // stagger.
      if (item == nullptr) continue;
      // Flattened first so that the tween has something to grow from, even if the item was at full
      // size from an earlier display.
      item->GetTransform().SetLocalScale({1, 0, 1});
      eng::Tween::ScaleY(item, 1, kPopSeconds).SetEase(eng::Ease::OutBack).SetDelay(kPopStagger * static_cast<float>(k));
    }
    co_await eng::WaitSeconds{kPopWait[page]};
  } else {
    co_await eng::NextFrame{};
  }
  std::string info;
  if (page == kMainPage) {
    // Reads the member again instead of the copy taken before the wait, so the text fits a
    // selection that has moved in the meantime. The other pages do the same.
    if (mainMenuSelection >= 0 && mainMenuSelection < static_cast<int>(kMainItems.size())) {
      info = kMainItems[static_cast<size_t>(mainMenuSelection)].info;
    }
  } else if (page == kPlayPage) {
    info = playGameSelection == 3 ? kBackInfo : kPlayInfo;
  } else if (page == kOptionsPage) {
    if (optionsSelection >= 0 && optionsSelection < static_cast<int>(kOptionsInfo.size())) {
      info = kOptionsInfo[static_cast<size_t>(optionsSelection)];
    }
  } else {
    info = continueGameSelection == 0 ? ContinueText() : (continueGameSelection == 1 ? kRestartInfo : kBackInfo);
  }
  if (MessageBox* box = generalMessage.Get()) box->ShowMessage(info, false);
}

// Finds the item by its control's name; an unknown name leaves the selection as it was. Unlike the
// gamepad, this route can land on the high scores and the language.
void MainMenu::Pressed_MM_Button(std::string buttonName) {
  for (size_t i = 0; i < kMainItems.size(); ++i) {
    if (buttonName == kMainItems[i].control) mainMenuSelection = static_cast<int>(i);
  }
  StartRoutine(Refresh(kMainPage, false));
  MakeSelection();
}

// This and the next two set the index the gamepad would have stepped to and share its code. They
// count on menuMode being Play, since MakeSelection acts according to the mode.
void MainMenu::ButtonSelectPlayEasy() { playGameSelection = 0, MakeSelection(); }
void MainMenu::ButtonSelectPlayNormal() { playGameSelection = 1, MakeSelection(); }
void MainMenu::ButtonSelectPlayHard() { playGameSelection = 2, MakeSelection(); }
// Counts on menuMode being ContinueSelect, as ButtonSelectRestart below does.
void MainMenu::ButtonSelectContinue() { continueGameSelection = 0, MakeSelection(); }

void MainMenu::ButtonSelectRestart() {
  // A mode that is not stored counts as easy.
  if (ReadOr(keys::kGameMode, "easy") == "easy") {
    Write(keys::kEasySaved.progress, kNewGameLevelCode);
  } else {
    Write(keys::kNormalSaved.progress, kNewGameLevelCode);
  }
  continueGameSelection = 1;
  MakeSelection();
}

void MainMenu::ShowMainMenuInfo() {
  eng::SetActive(mainMenuInfoGroup, true);
  menuMode = MenuModes::MainMenuInfo;
  eng::SetActive(mainMenuGroup, false);
}

// The common way back from several pages. It switches off the whole list of groups without asking
// which one was open, so a new page that returns through here has to be added to the list.
void MainMenu::ReturnToMainMenu() {
  SelectionMadeSound();
  // Set before Refresh, so the first item is the one lit.
  mainMenuSelection = 0;
  for (const eng::ObjectRef* o : {&mainMenuInfoHighlight, &mainMenuInfoGroup, &audioMenuGroup, &creditsMenuGroup,
                                  &playGameMenuGroup, &continueGameMenuGroup, &customizationGroup, &missionStatusObject,
                                  &optionsMenuGroup, &leaderboardsObject}) {
    eng::SetActive(*o, false);
  }
  eng::SetActive(mainMenuGroup, true);
  StartRoutine(Refresh(kMainPage, true));
  menuMode = MenuModes::MainMenu;
}

void MainMenu::TempPostScore() { eng::Engine::Current().LoadScene("PostScoreTest"); }

void MainMenu::EnterOptions() {
  // Item 1 is the lowest one the gamepad's cycle reaches.
  optionsSelection = 1;
  eng::SetActive(optionsMenuGroup, true);
  StartRoutine(Refresh(kOptionsPage, true));
  menuMode = MenuModes::Options;
  SelectionMadeSound();
}

void MainMenu::SelectChangeResolution() {
  SelectionMadeSound();
  eng::SetActive(optionsMenuGroup, false);
  eng::SetActive(resolutionMenuGroup, true);
  menuMode = MenuModes::Resolution;
}

void MainMenu::SelectControls() {
  SelectionMadeSound();
  eng::SetActive(optionsMenuGroup, false);
  eng::SetActive(controlsScript, true);
  menuMode = MenuModes::Controls;
}

void MainMenu::SelectAudio() {
  SelectionMadeSound();
  eng::SetActive(optionsMenuGroup, false);
  eng::SetActive(mainMenuGroup, false);
  eng::SetActive(audioMenuGroup, true);
  menuMode = MenuModes::Audio;
  // Reset before the redraw, which lights the row given by this index.
  audioSelection = 0;
  StartRoutine(RefreshAudioMenu());
}

void MainMenu::SelectCredits() {
  SelectionMadeSound();
  eng::SetActive(mainMenuGroup, false);
  eng::SetActive(optionsMenuGroup, false);
  eng::SetActive(creditsMenuGroup, true);
  menuMode = MenuModes::Credits;
  // No Refresh runs for the credits, so the options text has to be taken down here.
  if (MessageBox* box = generalMessage.Get()) box->HideMessage();
}

// Does not go through EnterOptions, so optionsSelection stays where it was and the items do not
// pop in again.
void MainMenu::ReturnToOptionsMenu() {
  menuMode = MenuModes::Options;
  eng::SetActive(audioMenuGroup, false);
  eng::SetActive(creditsMenuGroup, false);
  eng::SetActive(optionsMenuGroup, true);
}

void MainMenu::ReturnFromCustomizeControls() {
  menuMode = MenuModes::Options;
  eng::SetActive(optionsMenuGroup, true);
}

// Sets a fixed state where SwitchAudioRow flips, so calling it twice does no harm. The label, the
// stored word and the controller are changed together; the other audio and music setters follow
// the same pattern.
void MainMenu::SetAudioOff() {
  SetText(audioSelectText, "Off");
  Write(keys::kAudio, std::string("off"));
  if (SoundOnOff* sound = soundController.Get()) sound->UpdateSound();
}
void MainMenu::SetAudioOn() {
  SetText(audioSelectText, "On");
  Write(keys::kAudio, std::string("on"));
  if (SoundOnOff* sound = soundController.Get()) sound->UpdateSound();
}
void MainMenu::SetMusicOff() {
  SetText(musicSelectText, "Off");
  Write(keys::kMusic, std::string("off"));
  if (MusicOnOff* music = musicController.Get()) music->UpdateMusic();
}
void MainMenu::SetMusicOn() {
  SetText(musicSelectText, "On");
  Write(keys::kMusic, std::string("on"));
  if (MusicOnOff* music = musicController.Get()) music->UpdateMusic();
}
// Subtitles are stored as a bool, not as the words on and off, and no controller has to be told.
void MainMenu::SetSubtitlesOff() {
  SetText(subtitlesSelectText, "Off");
  Write(keys::kSubtitles, false);
}
void MainMenu::SetSubtitlesOn() {
  SetText(subtitlesSelectText, "On");
  Write(keys::kSubtitles, true);
}

// Takes the labels from storage, so they come out right whichever route changed a setting. As in
// Refresh, the highlight moves at once and the text follows a frame later.
eng::Routine MainMenu::RefreshAudioMenu() {
  // Listed in the order of audioSelection, with the back row last.
  const eng::ObjectRef* rows[] = {&audioHighlight, &musicHighlight, &subtitlesHighlight, &audioBackHighlight};
  for (const eng::ObjectRef* h : rows) eng::SetActive(*h, false);
  if (audioSelection >= 0 && audioSelection < kAudioRows) eng::SetActive(*rows[audioSelection], true);
  SetText(audioSelectText, Read(keys::kAudio) == "off" ? "Off" : "On");
  SetText(musicSelectText, Read(keys::kMusic) == "on" ? "On" : "Off");
  SetText(subtitlesSelectText, Read(keys::kSubtitles) ? "On" : "Off");
  if (MessageBox* box = generalMessage.Get()) box->HideMessage();
  co_await eng::NextFrame{};
  // Checked again because the selection can change during the wait, and it indexes the text table
  // below.
  if (audioSelection < 0 || audioSelection >= kAudioRows) co_return;
  if (MessageBox* box = generalMessage.Get()) box->ShowMessage(kAudioInfo[static_cast<size_t>(audioSelection)], false);
}

void MainMenu::NewSelectionSound() {
  eng::AudioSource* audio = myAudio.Get();
  if (audio == nullptr || !selectionChange) return;
  // Both menu sounds play through this one source, so a pitch left on it by something else would
  // alter them.
  audio->pitch = 1;
  audio->PlayOneShot(selectionChange);
}

void MainMenu::SelectionMadeSound() {
  eng::AudioSource* audio = myAudio.Get();
  if (audio == nullptr || !selectionMade) return;
  audio->pitch = 1;
  audio->PlayOneShot(selectionMade);
}

}  // namespace fk
