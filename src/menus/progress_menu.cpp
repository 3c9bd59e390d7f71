/*
 * Shows the map after a level and turns presses into page rows, purchases or the load of the next
 * scene. OnCreate reads the level code and the difficulty, and OnStart depends on both: it lights
 * the map, queues the timed flashes and writes the checkpoint. From then on OnFrame passes a
 * select press on by menuMode, while the touch methods set a row and enter the same selection
 * methods. Gem and item counts are not held in members; the shop reads them from the stored keys
 * at each use, so a purchase shows as soon as the page is refreshed.
 */
#include "menus/progress_menu.h"

#include <array>
#include <string>

#include "common/level_codes.h"
#include "common/scene_names.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/input/input_system.h"
#include "platform/system/system_services.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr int kFrameRate = 60;
constexpr float kFadeSeconds = 0.5f;
constexpr float kInputDelay = 0.5f;
constexpr float kMapAspect = 1.77f;
// The camera grows only above this ratio, which lies just over 16:9 (about 1.778), while the new
// size is worked out against kMapAspect. A screen of ratio 2.0 gets 2.0 / 1.77 * 5, about 5.65.
constexpr float kWideAspect = 1.78f;
constexpr float kCameraSize = 5;
constexpr float kPulseUp = 1.05f, kPulseDown = 0.95f, kPulseSeconds = 0.15f;
constexpr float kFlashSeconds = 0.5f;
constexpr float kFlashScale = 0.5f;
constexpr float kPageOpenSeconds = 0.5f;
constexpr float kPageReturnSeconds = 0.25f;
constexpr float kLoadingOpenSeconds = 0.25f;
// Longer than kLoadingOpenSeconds, so the loading text and bands have finished opening before the
// scene is replaced.
constexpr float kLoadGameDelay = 0.5f;
constexpr int kGemPrice = 50;
constexpr int kMostShields = 5;
constexpr int kMostSonicAttacks = 5;
// The row counts for the cursor's wrap in OnFrame. They have to agree with the cases of
// ProgressMenuSelection (0 to 4) and GemsMenuSelection (0 to 3); a new row needs both changed.
constexpr int kPageEntries = 5;
constexpr int kGemEntries = 4;

// Names for Invoke and SendMessage. JumpRequest and UpdateOutfit are messages to other objects;
// the rest are methods of this class and must be spelled as Describe registers them.
const eng::Name kFlashButton("FlashButton");
const eng::Name kFlashLine("FlashLine");
const eng::Name kShowIntroPlayer("ShowIntroPlayer");
const eng::Name kJumpPlayer("JumpPlayer");
const eng::Name kLoadGame("LoadGame");
const eng::Name kJumpRequest("JumpRequest");
const eng::Name kUpdateOutfit("UpdateOutfit");

// The map of one level code: the texts, the last marker and line already lit, and when the
// figure jumps and the next line(s) and marker flash in.
struct MapStep {
  // The world is the tens digit and the level the units digit: 23 is the third level of world 2.
  int code;
  const char* location;
  int section;
  // Indices, not counts: -1 means nothing is lit yet, 2 means pieces 0, 1 and 2 are. The flashes
  // carry on with the piece after these.
  int button, line;
  // Seconds counted from UpdateMenu, like markerFlash; each entry above 0 lights one more line.
  std::array<float, 2> lineFlashes;  // 0: none
  float markerFlash;
};
constexpr std::array<MapStep, 16> kMap{{
    {11, "UNDERGROUND", 1, -1, -1, {0, 0}, 1},   {12, "UNDERGROUND", 2, 0, -1, {1, 0}, 1.5f},
    {13, "UNDERGROUND", 3, 1, 0, {1, 1.5f}, 2},  {14, "UNDERGROUND", 4, 2, 2, {1, 1.5f}, 2},
    {21, "CANYON", 1, 3, 4, {1, 1.25f}, 1.5f},   {22, "CANYON", 2, 4, 6, {1, 1.25f}, 1.5f},
    {23, "CANYON", 3, 5, 8, {1, 1.25f}, 1.5f},   {24, "CANYON", 4, 6, 10, {1, 1.25f}, 1.5f},
    {31, "JUNGLE", 1, 7, 12, {1, 1.25f}, 1.5f},  {32, "JUNGLE", 2, 8, 15, {1, 1.25f}, 1.5f},
    {33, "JUNGLE", 3, 9, 17, {1, 1.25f}, 1.5f},  {34, "JUNGLE", 4, 10, 19, {1, 1.25f}, 1.5f},
    {41, "SPACESHIP", 1, 11, 21, {1, 1.25f}, 1.5f}, {42, "SPACESHIP", 2, 12, 23, {1, 0}, 1.25f},
    {43, "SPACESHIP", 3, 13, 24, {1, 0}, 1.25f}, {44, "SPACESHIP", 4, 14, 25, {1, 0}, 1.25f},
}};
constexpr float kFigureAt = 0.5f;

// Null for a code without a row; UpdateMenu then leaves the map as the scene has it.
const MapStep* MapOf(int code) {
  for (const MapStep& m : kMap) {
    if (m.code == code) return &m;
  }
  return nullptr;
}

// Null for an index outside the list, so -1 or a list shorter than the map table expects lights
// nothing instead of reading out of bounds.
eng::SpriteRenderer* At(const std::vector<eng::Ref<eng::SpriteRenderer>>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)].Get();
}

void SetText(const eng::Ref<eng::HudLabel>& label, const std::string& text) {
  if (eng::HudLabel* l = label.Get()) l->text = text;
}

// A stored number that stands for no key counts as not pressed.
bool KeyDown(int code) {
  auto key = eng::KeyCodeFromInt(code);
  return key && eng::Input::GetKeyDown(*key);
}
bool KeyHeld(int code) {
  auto key = eng::KeyCodeFromInt(code);
  return key && eng::Input::GetKey(*key);
}

// Colours the piece before shrinking it to nothing, then lets it bounce up to its final size. That
// size is the absolute local scale kFlashScale, not a factor on the scale the piece had before.
void Flash(eng::SpriteRenderer* piece) {
  if (piece == nullptr) return;
  piece->SetColor({1, 1, 1, 1});
  eng::SceneObject* o = &piece->Object();
  o->GetTransform().SetLocalScale({0, 0, 0});
  eng::Tween::Scale(o, {kFlashScale, kFlashScale, kFlashScale}, kFlashSeconds).SetEase(eng::Ease::OutBounce);
}

}  // namespace

// The strings tie scene data and timed calls to members, so renaming one breaks whatever refers to
// it by name. PulseContinueButton is absent because its tween calls it through a member pointer.
void ProgressMenu::Describe(eng::ClassBuilder<ProgressMenu>& c) {
  c.Field("menuMode", &ProgressMenu::menuMode)
      .Field("progressButtons", &ProgressMenu::progressButtons)
      .Field("lines", &ProgressMenu::lines)
      .Field("locationText", &ProgressMenu::locationText)
      .Field("sectionText", &ProgressMenu::sectionText)
      .Field("topTextGroup", &ProgressMenu::topTextGroup)
      .Field("menuGroup", &ProgressMenu::menuGroup)
      .Field("myCamera", &ProgressMenu::myCamera)
      .Field("blackScreen", &ProgressMenu::blackScreen)
      .Field("continueButton", &ProgressMenu::continueButton)
      .Field("introPlayer", &ProgressMenu::introPlayer)
      .Field("player", &ProgressMenu::player)
      .Field("playerOutfitScript", &ProgressMenu::playerOutfitScript)
      .Field("playerJumpingOutfitScript", &ProgressMenu::playerJumpingOutfitScript)
      .Field("generalmessage", &ProgressMenu::generalmessage)
      .Field("generalmessage2", &ProgressMenu::generalmessage2)
      .Field("playMenu", &ProgressMenu::playMenu)
      .Field("playMenuHighlights", &ProgressMenu::playMenuHighlights)
      .Field("missionMenu", &ProgressMenu::missionMenu)
      .Field("missionCompleteMenu", &ProgressMenu::missionCompleteMenu)
      .Field("gemMenu", &ProgressMenu::gemMenu)
      .Field("gemMenuHighlights", &ProgressMenu::gemMenuHighlights)
      .Field("gemTextA", &ProgressMenu::gemTextA)
      .Field("gemTextB", &ProgressMenu::gemTextB)
      .Field("gemsAvailableText", &ProgressMenu::gemsAvailableText)
      .Field("healthCountText", &ProgressMenu::healthCountText)
      .Field("shieldsCountText", &ProgressMenu::shieldsCountText)
      .Field("sonicCountText", &ProgressMenu::sonicCountText)
      .Field("scoringGroup", &ProgressMenu::scoringGroup)
      .Field("customizeMenu", &ProgressMenu::customizeMenu)
      .Field("loadingGroupObject", &ProgressMenu::loadingGroupObject)
      .Field("textObject", &ProgressMenu::textObject)
      .Field("textBand1", &ProgressMenu::textBand1)
      .Field("textBand2", &ProgressMenu::textBand2)
      .Field("myAudio", &ProgressMenu::myAudio)
      .Field("changeSelection", &ProgressMenu::changeSelection)
      .Field("makeSelection", &ProgressMenu::makeSelection)
      .Field("missionsScript", &ProgressMenu::missionsScript)
      .Field("controllers", &ProgressMenu::controllers)
      .Method("ProgressMenuSelection", &ProgressMenu::ProgressMenuSelection)
      .Method("SelectPlayNextLevel", &ProgressMenu::SelectPlayNextLevel)
      .Method("SelectSpendGems", &ProgressMenu::SelectSpendGems)
      .Method("SelectCustomizeFuzzlet", &ProgressMenu::SelectCustomizeFuzzlet)
      .Method("SelectMissionDetails", &ProgressMenu::SelectMissionDetails)
      .Method("SelectReturnToMainMenu", &ProgressMenu::SelectReturnToMainMenu)
      .Method("StartLoading", &ProgressMenu::StartLoading)
      .Method("HideMissionMenu", &ProgressMenu::HideMissionMenu)
      .Method("CustomizeMenuSelection", &ProgressMenu::CustomizeMenuSelection)
      .Method("SelectCustomizeMenuSelection", &ProgressMenu::SelectCustomizeMenuSelection)
      .Method("UpdateMenu", &ProgressMenu::UpdateMenu)
      .Method("GemsMenuSelection", &ProgressMenu::GemsMenuSelection)
      .Method("SelectBuyHealth", &ProgressMenu::SelectBuyHealth)
      .Method("SelectBuyShield", &ProgressMenu::SelectBuyShield)
      .Method("SelectBuySonicAttack", &ProgressMenu::SelectBuySonicAttack)
      .Method("SelectExitGemsMenu", &ProgressMenu::SelectExitGemsMenu)
      .Method("RefreshGemMenu", &ProgressMenu::RefreshGemMenu)
      .Method("FlashButton", &ProgressMenu::FlashButton)
      .Method("FlashLine", &ProgressMenu::FlashLine)
      .Method("ShowIntroPlayer", &ProgressMenu::ShowIntroPlayer)
      .Method("JumpPlayer", &ProgressMenu::JumpPlayer)
      .Method("LoadGame", &ProgressMenu::LoadGame);
}

// Covers the screen before OnStart, which starts the fade only if the black sprite is active. The
// level code and difficulty are read here because OnStart's map and checkpoint steps use them.
void ProgressMenu::OnCreate() {
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(true);
  activeWorld = Read(keys::kActiveWorld);
  difficulty = Read(keys::kGameMode);
  const float aspect = eng::Screen::aspect();
  if (aspect > kWideAspect) {
    eng::Log::Info("aspect ratio: " + std::to_string(aspect));
    if (eng::Camera* camera = myCamera.Get()) camera->orthographicSize = aspect / kMapAspect * kCameraSize;
  }
}

void ProgressMenu::OnStart() {
  menuMode = MenuModes::ProgressMenu;
  eng::SystemServices& system = eng::SystemServices::Current();
  system.SetTargetFrameRate(kFrameRate);
  system.SetCursorVisible(true);
  if (eng::HudSprite* black = blackScreen.Get(); black && black->Object().ActiveInHierarchy()) StartRoutine(FadeIn());
  // Select presses are ignored until this time, so a button still down from the previous scene
  // does not start a level straight away.
  inputDelay = eng::Time::time() + kInputDelay;
  UpdateMenu();
  ShowHighlights();
  if (Read(keys::kShowScore)) {
    // Cleared before the review is shown, so one request gives one review and a later visit to
    // this menu does not repeat it.
    Write(keys::kShowScore, false);
    if (ScoreReviewController* review = scoringGroup.Get()) review->Object().SetActive(true);
  }
  // The checkpoint: every level in "easy", the first level of worlds 2 to 4 in "normal".
  const keys::CheckpointKeys* saved = nullptr;
  int healthDefault = 5;
  // Difficulties other than these two leave the pointer null and write no checkpoint. In "normal",
  // level 22 writes nothing here, so the progress saved at 21 stands until 31.
  if (difficulty == "easy") {
    saved = &keys::kEasySaved;
    healthDefault = 10;
  } else if (difficulty == "normal" && (activeWorld == 21 || activeWorld == 31 || activeWorld == 41)) {
    saved = &keys::kNormalSaved;
  }
  // A level code that stood in for a missing or damaged one never replaces a good checkpoint.
  if (saved && !HoldsValid(keys::kActiveWorld) && HoldsValid(saved->progress)) {
    eng::Log::Warning("progressMenu: no valid \"activeWorld\"; the checkpoint \"" + std::string(saved->progress.name) +
                      "\" is kept");
    // A null pointer skips the whole block below, so the old health, gems and score stay together
    // with the progress they were saved with. If the checkpoint's own progress is not valid
    // either, this branch is not taken and the block does write.
    saved = nullptr;
  }
  if (saved) {
    Write(saved->progress, activeWorld);
    // The fallback depends on the difficulty: 10 in "easy" and 5 in "normal" when no health is
    // stored.
    Write(saved->health, ReadOr(keys::kHealth, healthDefault));
    Write(saved->sonicAttack, Read(keys::kSonicAttack));
    Write(saved->shield, Read(keys::kShield));
    Write(saved->qtc, Read(keys::kQTC));
    Write(saved->gems, Read(keys::kGems));
    Write(saved->score, Read(keys::kScore));
  }
}

// Fades the black sprite out, then switches it off and starts the button's pulse, which begins
// nowhere else.
eng::Routine ProgressMenu::FadeIn() {
  const float start = eng::Time::time();
  while (true) {
    co_await eng::NextPhysicsStep{};
    // Fetched again on every step because the sprite may be gone after a wait; the routine then
    // ends.
    eng::HudSprite* black = blackScreen.Get();
    if (black == nullptr) co_return;
    const float passed = eng::Time::time() - start;
    // The factor 2 is 1 / kFadeSeconds, so alpha is 0.5 after 0.25 s and 0 after 0.5 s. Change
    // both together, or the sprite is switched off while still visible or lingers when already
    // clear.
    black->SetColor({0, 0, 0, eng::math::Clamp01(1 - 2 * passed)});
    if (passed > kFadeSeconds) {
      black->Object().SetActive(false);
      PulseContinueButton();
      co_return;
    }
  }
}

// Runs the two scalings back to back by delaying the second by the length of the first, then calls
// itself on completion. One beat takes 0.3 s and the pulse repeats until the button is gone.
void ProgressMenu::PulseContinueButton() {
  eng::SceneObject* button = continueButton.Get();
  if (button == nullptr) return;
  eng::Tween::Scale(button, kPulseUp, kPulseSeconds);
  eng::Tween::Scale(button, kPulseDown, kPulseSeconds)
      .SetDelay(kPulseSeconds)
      .OnComplete(this, &ProgressMenu::PulseContinueButton);
}

// Draws the state before this level at once and queues the steps that lead to it. The code must
// already be in activeWorld.
void ProgressMenu::UpdateMenu() {
  if (eng::SceneObject* group = menuGroup.Get()) {
    // Unlike the camera size, this scale applies at every ratio: 1.6 gives about 0.90 and 2.0
    // about 1.13.
    const float a = eng::Screen::aspect() / kMapAspect;
    group->GetTransform().SetLocalScale({a, a, 1});
  }
  const MapStep* map = MapOf(activeWorld);
  if (map == nullptr) return;
  SetText(locationText, map->location);
  SetText(sectionText, "Section: " + std::to_string(map->section));
  for (int i = 0; i <= map->button; ++i) {
    if (eng::SpriteRenderer* b = At(progressButtons, i)) b->SetColor({1, 1, 1, 1});
  }
  for (int i = 0; i <= map->line; ++i) {
    if (eng::SpriteRenderer* l = At(lines, i)) l->SetColor({1, 1, 1, 1});
  }
  // The flashes count on from these two, so they have to be set before any flash runs.
  currentButton = map->button;
  currentLine = map->line;
  // A new game has no earlier marker to jump from, so the intro figure appears instead of the
  // jumping one.
  Invoke(activeWorld == kNewGameLevelCode ? kShowIntroPlayer : kJumpPlayer, kFigureAt);
  for (float at : map->lineFlashes) {
    if (at > 0) Invoke(kFlashLine, at);
  }
  Invoke(kFlashButton, map->markerFlash);
}

// Steps to the next piece first and lights it, which is why one name can be queued twice to light
// two lines in turn. An index past the list is still counted but lights nothing.
void ProgressMenu::FlashButton() { Flash(At(progressButtons, ++currentButton)); }
void ProgressMenu::FlashLine() { Flash(At(lines, ++currentLine)); }
void ProgressMenu::ShowIntroPlayer() { eng::SetActive(introPlayer, true); }

void ProgressMenu::JumpPlayer() {
  eng::SceneObject* figure = player.Get();
  if (figure == nullptr) return;
  figure->SetActive(true);
  // Turns the level code into the index of the marker before it, the same number as
  // MapStep::button. With four levels to a world, 12 gives 12 - 6 - 6 = 0, 21 gives 21 - 12 - 6 =
  // 3 and 44 gives 44 - 24 - 6 = 14. Code 11 would give -1.
  figure->SendMessage(kJumpRequest, activeWorld - 6 * (activeWorld / 10) - 6, eng::SendOptions::DontRequireReceiver);
}

// Picks list and row by menuMode, so callers switch the mode first. Every mode but GemsMenu uses
// the main page's list.
void ProgressMenu::ShowHighlights() {
  const std::vector<eng::ObjectRef>& list = menuMode == MenuModes::GemsMenu ? gemMenuHighlights : playMenuHighlights;
  const int selection = menuMode == MenuModes::GemsMenu ? currentGemSelection : currentSelection;
  for (size_t i = 0; i < list.size(); ++i) eng::SetActive(list[i], static_cast<int>(i) == selection);
}

void ProgressMenu::OnFrame() {
  const Controllers* c = controllers.Get();
  // Without the bindings no input can be read, so the menu then answers to its touch methods
  // alone.
  if (c == nullptr) return;
  // Moves the cursor of the page in front. The mission and outfit pages have no cursor here, so
  // the call does nothing in their modes.
  auto move = [&](int by) {
    if (menuMode == MenuModes::GemsMenu) {
      // Adding the row count first keeps the remainder from going negative: up from row 0 gives (0
      // - 1 + 4) % 4 = 3, and down from row 3 gives (3 + 1 + 4) % 4 = 0.
      currentGemSelection = (currentGemSelection + by + kGemEntries) % kGemEntries;
      ChangeSound();
      RefreshGemMenu();
    } else if (menuMode == MenuModes::ProgressMenu) {
      currentSelection = (currentSelection + by + kPageEntries) % kPageEntries;
      ChangeSound();
      ShowHighlights();
    }
  };
  if (KeyDown(c->k_up) || c->Joystick(c->j_up)) {
    // A direction that is held moves the cursor once. Returning here also skips the select press
    // for this frame.
    if (joystickActive) return;
    joystickActive = true;
    move(-1);
  }
  if (KeyDown(c->k_down) || c->Joystick(c->j_down)) {
    if (joystickActive) return;
    joystickActive = true;
    move(1);
  }
  // The latch opens only when all four directions are released on both keys and joystick. Left and
  // right move nothing on this page but still keep it closed.
  if (joystickActive) {
    bool held = false;
    for (int key : {c->k_left, c->k_right, c->k_up, c->k_down}) held = held || KeyHeld(key);
    for (int binding : {c->j_left, c->j_right, c->j_up, c->j_down}) held = held || c->Joystick(binding);
    if (!held) joystickActive = false;
  }
  // The select press closes the mission page whatever is on it; on the other pages the current row
  // decides.
  if ((KeyDown(c->k_jump) || c->Joystick(c->j_jump)) && eng::Time::time() > inputDelay) {
    switch (menuMode) {
      case MenuModes::ProgressMenu: ProgressMenuSelection(); break;
      case MenuModes::MissionMenu: HideMissionMenu(); break;
      case MenuModes::GemsMenu: GemsMenuSelection(); break;
      case MenuModes::CustomizeMenu: CustomizeMenuSelection(); break;
    }
  }
}

// Shared by the gem shop and the outfit screen. The page is flattened to zero width before it
// opens, so it unfolds sideways; the mode changes even if the page object is missing.
void ProgressMenu::OpenSubPage(eng::SceneObject* page, MenuModes mode) {
  menuMode = mode;
  eng::SetActive(topTextGroup, false);
  eng::SetActive(playMenu, false);
  if (page) {
    page->SetActive(true);
    page->GetTransform().SetLocalScale({0, 1, 1});
    eng::Tween::ScaleX(page, 1, kPageOpenSeconds).SetEase(eng::Ease::OutBack);
  }
  // The shop opens on its first row with fresh counts. The outfit screen takes this step too,
  // though it shows none of it.
  currentGemSelection = 0;
  RefreshGemMenu();
  SelectSound();
}

// Acts on currentSelection, whether the cursor or a touch method set it.
void ProgressMenu::ProgressMenuSelection() {
  switch (currentSelection) {
    case 0:
      StartLoading();
      SelectSound();
      break;
    case 1: OpenSubPage(gemMenu.Get(), MenuModes::GemsMenu); break;
    case 2:
      // Off the return row, so a select press does not close the outfit screen until something
      // sets row 3.
      customizationSelection = 0;
      OpenSubPage(customizeMenu.Get(), MenuModes::CustomizeMenu);
      break;
    case 3:
      SelectSound();
      eng::SetActive(topTextGroup, false);
      eng::SetActive(playMenu, false);
      menuMode = MenuModes::MissionMenu;
      // The stored mission number may run one past the last mission once all are done. With
      // kMissionCount missions, that number itself still opens the mission page and a higher one
      // the completion page.
      eng::SetActive(Read(keys::kCurrentMission) <= Missions::kMissionCount ? missionMenu : missionCompleteMenu, true);
      break;
    case 4:
      SelectSound();
      eng::Engine::Current().LoadScene(scenes::kMainMenu);
      break;
    default: break;
  }
}

// The touch methods move the row without redrawing the highlights; ReturnToProgressPage draws them
// when the player comes back from a page.
void ProgressMenu::SelectPlayNextLevel() { currentSelection = 0, ProgressMenuSelection(); }
void ProgressMenu::SelectSpendGems() { currentSelection = 1, ProgressMenuSelection(); }
void ProgressMenu::SelectCustomizeFuzzlet() { currentSelection = 2, ProgressMenuSelection(); }
void ProgressMenu::SelectMissionDetails() { currentSelection = 3, ProgressMenuSelection(); }
void ProgressMenu::SelectReturnToMainMenu() { currentSelection = 4, ProgressMenuSelection(); }

// Brings the main page back by unfolding it upwards from the given height, keeping its width and
// depth.
void ProgressMenu::ReturnToProgressPage(float fromScaleY) {
  // Set before ShowHighlights, which would otherwise still treat the gem list as the one in front.
  menuMode = MenuModes::ProgressMenu;
  if (eng::SceneObject* page = playMenu.Get()) {
    page->SetActive(true);
    eng::Vector3 s = page->GetTransform().LocalScale();
    page->GetTransform().SetLocalScale({s.x, fromScaleY, s.z});
    eng::Tween::ScaleY(page, 1, kPageReturnSeconds).SetEase(eng::Ease::OutBack);
  }
  ShowHighlights();
  SelectSound();
}

// Switches both pages off, since which of them was opened is not recorded.
void ProgressMenu::HideMissionMenu() {
  eng::SetActive(missionMenu, false);
  eng::SetActive(missionCompleteMenu, false);
  ReturnToProgressPage(0.01f);
}

// Closes the outfit screen from the return row and does nothing on any other row.
void ProgressMenu::CustomizeMenuSelection() {
  if (customizationSelection != 3) return;
  eng::SetActive(customizeMenu, false);
  // Both figures are told, so whichever the map shows next has the message; a figure without a
  // receiver is no error.
  for (const eng::ObjectRef& figure : {playerOutfitScript, playerJumpingOutfitScript}) {
    if (eng::SceneObject* o = figure.Get()) o->SendMessage(kUpdateOutfit, {}, eng::SendOptions::DontRequireReceiver);
  }
  ReturnToProgressPage(0);
}

void ProgressMenu::SelectCustomizeMenuSelection() {
  customizationSelection = 3;
  CustomizeMenuSelection();
}

// Opens the loading display and leaves the scene change to LoadGame, so the display can be seen
// first.
void ProgressMenu::StartLoading() {
  eng::SetActive(loadingGroupObject, true);
  if (MessageBox* box = generalmessage.Get()) box->HideMessage();
  if (eng::SceneObject* text = textObject.Get()) eng::Tween::ScaleY(text, 1, kLoadingOpenSeconds).SetEase(eng::Ease::OutBack);
  for (const eng::ObjectRef& band : {textBand1, textBand2}) {
    if (eng::SceneObject* b = band.Get()) eng::Tween::ScaleX(b, 1, kLoadingOpenSeconds).SetEase(eng::Ease::OutBack);
  }
  Invoke(kLoadGame, kLoadGameDelay);
}

void ProgressMenu::LoadGame() {
  // Written before the scene is looked up, so the time bonus is cleared even when the level code
  // leads to no scene.
  Write(keys::kTimeBonus, 0);
  const std::string_view scene = scenes::WorldSceneOf(activeWorld);
  if (scene.empty()) return;
  const int level = activeWorld % 10;
  // Read off the units digit: 21 and 24 store "shuffleLevels", 22 and 23 store "loadLevels". It is
  // written before the load so that the next scene finds it.
  Write(keys::kAtGameStart, (level == 1 || level == 4) ? "shuffleLevels" : "loadLevels");
  eng::Engine::Current().LoadScene(scene);
}

// ---- the gem shop ----

void ProgressMenu::RefreshGemMenu() {
  // Compares rows itself instead of calling ShowHighlights, so it works on the shop's list
  // whatever the mode is.
  for (size_t i = 0; i < gemMenuHighlights.size(); ++i) {
    eng::SetActive(gemMenuHighlights[i], static_cast<int>(i) == currentGemSelection);
  }
  // The selected row's texts turn white and the others grey; the two lists are matched to rows by
  // index and may differ in length.
  for (auto* list : {&gemTextA, &gemTextB}) {
    for (size_t i = 0; i < list->size(); ++i) {
      if (eng::HudLabel* l = (*list)[i].Get()) {
        l->SetColor(static_cast<int>(i) == currentGemSelection ? eng::Color{1, 1, 1, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1});
      }
    }
  }
  SetText(gemsAvailableText, "GEMS AVAILABLE: " + std::to_string(Read(keys::kGems)));
  SetText(shieldsCountText, std::to_string(Read(keys::kShield)));
  SetText(sonicCountText, std::to_string(Read(keys::kSonicAttack)));
  SetText(healthCountText, std::to_string(Read(keys::kHealth)));
}

// Hides the message still on display before showing the new one, so a quick second press replaces
// the first answer.
void ProgressMenu::Answer(const char* text, bool withSound) {
  if (MessageBox* box = generalmessage2.Get()) {
    box->HideMessage();
    box->ShowMessage(text, true);
  }
  if (withSound) SelectSound();
}

// Takes the price and adds one item without any test of its own; the caller must have checked gems
// and limit. With 120 gems and 2 shields, a shield leaves 70 gems and 3 shields.
void ProgressMenu::Buy(const keys::IntKey& item, MissionTaskType type, const char* answer) {
  Write(keys::kGems, Read(keys::kGems) - kGemPrice);
  Write(item, ReadOr(item, 5) + 1);
  // A purchase goes into the checkpoint in every world, even where OnStart writes none for
  // "normal". The saved progress is left alone, so only the gems and the item bought move on.
  const keys::CheckpointKeys* saved =
      difficulty == "easy" ? &keys::kEasySaved : (difficulty == "normal" ? &keys::kNormalSaved : nullptr);
  if (saved) {
    Write(saved->gems, Read(keys::kGems));
    // Keys are compared by address, so callers must pass the key objects themselves; a copy would
    // match none of the three and the item would miss the checkpoint.
    if (&item == &keys::kHealth) Write(saved->health, ReadOr(keys::kHealth, 10));
    if (&item == &keys::kShield) Write(saved->shield, Read(keys::kShield));
    if (&item == &keys::kSonicAttack) Write(saved->sonicAttack, Read(keys::kSonicAttack));
  }
  if (Missions* missions = missionsScript.Get()) {
    // One purchase counts towards two kinds of mission: 50 gems spent and one item bought.
    missions->SubmitMissionItem(MissionTaskType::SpendGems, kGemPrice);
    missions->SubmitMissionItem(type, 1);
  }
  RefreshGemMenu();
  Answer(answer, true);
}

void ProgressMenu::GemsMenuSelection() {
  const int gems = Read(keys::kGems);
  switch (currentGemSelection) {
    case 0: {
      const int health = Read(keys::kHealth);
      const int most = Read(keys::kHealthMax);
      // The purchase is tested first, then the limit, then the price. A player at full health with
      // 10 gems is told about the health, not the gems. A count above the limit with enough gems
      // matches none of them and gets just the sound.
      if (gems >= kGemPrice && health < most) return Buy(keys::kHealth, MissionTaskType::BuyHearts, "You purchased\na heart!");
      if (health == most) return Answer("You're already at\nfull health!", true);
      if (gems < kGemPrice) return Answer("You need\nmore gems!", true);
      return SelectSound();
    }
    case 1: {
      // A shop that finds no count treats the item as full.
      const int shields = ReadOr(keys::kShield, 5);
      if (gems >= kGemPrice && shields <= kMostShields - 1) {
        return Buy(keys::kShield, MissionTaskType::BuyShields, "You purchased\na shield!");
      }
      if (shields == kMostShields) return Answer("You already have\nfive shields!", true);
      if (gems < kGemPrice) return Answer("You need\nmore gems!", true);
      return SelectSound();
    }
    case 2: {
      // Refused before any count is read, so on this level neither gems nor stock matter.
      if (activeWorld == kFinalBossLevelCode) return Answer("You won't need sonic attacks\non this last level", false);
      const int sonic = ReadOr(keys::kSonicAttack, 5);
      if (gems >= kGemPrice && sonic <= kMostSonicAttacks - 1) {
        return Buy(keys::kSonicAttack, MissionTaskType::BuySonicAttacks, "You purchased\na sonic attack!");
      }
      if (sonic == kMostSonicAttacks) return Answer("You already have\nfive sonic attacks!", true);
      if (gems < kGemPrice) return Answer("You need\nmore gems!", true);
      return SelectSound();
    }
    case 3: return SelectExitGemsMenu();
    default: return;
  }
}

// Refreshes before buying, so the touched row is highlighted even when the purchase is refused.
void ProgressMenu::SelectBuyHealth() { currentGemSelection = 0, RefreshGemMenu(), GemsMenuSelection(); }
void ProgressMenu::SelectBuyShield() { currentGemSelection = 1, RefreshGemMenu(), GemsMenuSelection(); }
void ProgressMenu::SelectBuySonicAttack() { currentGemSelection = 2, RefreshGemMenu(), GemsMenuSelection(); }

void ProgressMenu::SelectExitGemsMenu() {
  eng::SetActive(gemMenu, false);
  ReturnToProgressPage(0);
}

// Silent when the source or the clip is missing.
void ProgressMenu::ChangeSound() {
  eng::AudioSource* audio = myAudio.Get();
  if (audio == nullptr || !changeSelection) return;
  audio->pitch = 1;
  audio->PlayOneShot(changeSelection);
}

void ProgressMenu::SelectSound() {
  eng::AudioSource* audio = myAudio.Get();
  if (audio == nullptr || !makeSelection) return;
  audio->pitch = 1;
  audio->PlayOneShot(makeSelection);
}

}  // namespace fk
