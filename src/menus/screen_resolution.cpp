/*
 * Lets the player pick a screen size, try it for a limited time and keep it or fall back. The
 * cursor, selectMode, runs through either the choosing view or the test view, and Select acts on
 * the row it is on. Applying starts TestResolution, which alone changes the screen size and waits
 * on two flags; the accept and cancel methods merely set them. A size is stored only on
 * acceptance, and SetUp reads it back to find the line to show.
 */
#include "menus/screen_resolution.h"

#include <cmath>
#include <string>

#include "common/scene_names.h"
#include "common/stored_keys.h"
#include "menus/main_menu.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"

namespace fk {

namespace {

constexpr float kTestSeconds = 10;

// A number that stands for no key counts as not pressed.
bool KeyDown(int code) {
  const auto key = eng::KeyCodeFromInt(code);
  return key && eng::Input::GetKeyDown(*key);
}
bool KeyHeld(int code) {
  const auto key = eng::KeyCodeFromInt(code);
  return key && eng::Input::GetKey(*key);
}

}  // namespace

void screenResolution::Describe(eng::ClassBuilder<screenResolution>& c) {
  c.Field("setResolutionGroup", &screenResolution::setResolutionGroup)
      .Field("testResolutionGroup", &screenResolution::testResolutionGroup)
      .Field("screenResText", &screenResolution::screenResText)
      .Field("screenResHighlight", &screenResolution::screenResHighlight)
      .Field("applyButtonHighlight", &screenResolution::applyButtonHighlight)
      .Field("cancelButtonHighlight", &screenResolution::cancelButtonHighlight)
      .Field("acceptTestButtonHighlight", &screenResolution::acceptTestButtonHighlight)
      .Field("cancelTestButtonHighlight", &screenResolution::cancelTestButtonHighlight)
      .Field("timerText", &screenResolution::timerText)
      .Field("mainMenuScript", &screenResolution::mainMenuScript)
      .Method("UpRes", &screenResolution::UpRes)
      .Method("DownRes", &screenResolution::DownRes)
      .Method("RequestTestResolution", &screenResolution::RequestTestResolution)
      .Method("AcceptTestSettings", &screenResolution::AcceptTestSettings)
      .Method("CancelTestSettings", &screenResolution::CancelTestSettings)
      .Method("CancelScreenResSettings", &screenResolution::CancelScreenResSettings);
}

// Each showing starts from the choosing view, whatever view the screen was left in.
void screenResolution::OnEnable() {
  selectMode = SelectModes::SelectingRes;
  ShowChoosingView();
  SetUp();
}

void screenResolution::OnStart() { SetUp(); }

void screenResolution::ShowChoosingView() {
  eng::SetActive(screenResHighlight, true);
  eng::SetActive(applyButtonHighlight, false);
  eng::SetActive(cancelButtonHighlight, false);
  eng::SetActive(setResolutionGroup, true);
  eng::SetActive(testResolutionGroup, false);
}

// Reads the list and the stored size afresh, then finds the entry to show. It runs on enabling, on
// start and after every test, so it has to be repeatable.
void screenResolution::SetUp() {
  selectMode = SelectModes::SelectingRes;
  resolutions = eng::SystemServices::Current().SupportedResolutions();
  width = Read(keys::kScreenWidth);
  height = Read(keys::kScreenHeight);
  // The last matching entry wins; no match keeps the shown one.
  for (size_t i = 0; i < resolutions.size(); ++i) {
    if (resolutions[i].width == width && resolutions[i].height == height) currentRes = static_cast<int>(i);
  }
  // The list may be shorter than at the last call, and an index kept from then could point past
  // its end. An empty list always ends up at -1.
  if (currentRes >= static_cast<int>(resolutions.size())) currentRes = -1;
  ShowLine();
}

// Any index from 0 up must lie inside the list; SetUp, UpRes and DownRes keep it so.
void screenResolution::ShowLine() {
  eng::HudLabel* line = screenResText.Get();
  if (line == nullptr) return;
  if (currentRes < 0) {
    line->text = "Resolution not set yet";
  } else {
    const eng::Resolution& r = resolutions[static_cast<size_t>(currentRes)];
    line->text = std::to_string(r.width) + "x" + std::to_string(r.height);
  }
}

void screenResolution::UpRes() {
  if (resolutions.empty()) return;
  const int n = static_cast<int>(resolutions.size());
  // Wraps at the end and starts at the first entry when none is shown: with three sizes, 2 goes to
  // 0 and -1 goes to 0.
  currentRes = currentRes < 0 || currentRes + 1 >= n ? 0 : currentRes + 1;
  ShowLine();
}

void screenResolution::DownRes() {
  if (resolutions.empty()) return;
  const int n = static_cast<int>(resolutions.size());
  // The mirror case: both 0 and -1 go to the last entry.
  currentRes = currentRes <= 0 ? n - 1 : currentRes - 1;
  ShowLine();
}

void screenResolution::OnFrame() {
  const MainMenu* menu = mainMenuScript.Get();
  // The key and joystick bindings belong to the main menu, so without it this screen reads no
  // input.
  if (menu == nullptr) return;
  auto pressed = [&](int key, int binding) { return KeyDown(key) || menu->Joystick(binding); };
  if (selectMode == SelectModes::SelectingRes) {
    if (pressed(menu->k_right, menu->j_right)) {
      // One press gives one step. The latch stays closed until every direction is released, and
      // returning here skips the select press for this frame too.
      if (joystickActive) return;
      joystickActive = true;
      UpRes();
    }
    if (selectMode == SelectModes::SelectingRes && pressed(menu->k_left, menu->j_left)) {
      if (joystickActive) return;
      joystickActive = true;
      DownRes();
    }
  }
  if (pressed(menu->k_down, menu->j_down)) {
    if (joystickActive) return;
    joystickActive = true;
    // The rows form two separate rings: size, apply, cancel in the choosing view, and accept,
    // cancel in the test view. No step leads from one ring to the other, so the cursor cannot land
    // on a hidden row.
    switch (selectMode) {
      case SelectModes::SelectingRes: MoveCursor(SelectModes::ApplySettings); break;
      case SelectModes::ApplySettings: MoveCursor(SelectModes::CancelSettings); break;
      case SelectModes::CancelSettings: MoveCursor(SelectModes::SelectingRes); break;
      case SelectModes::AcceptTestSettings: MoveCursor(SelectModes::CancelTestSettings); break;
      case SelectModes::CancelTestSettings: MoveCursor(SelectModes::AcceptTestSettings); break;
    }
  }
  if (pressed(menu->k_up, menu->j_up)) {
    if (joystickActive) return;
    joystickActive = true;
    switch (selectMode) {
      case SelectModes::SelectingRes: MoveCursor(SelectModes::CancelSettings); break;
      case SelectModes::CancelSettings: MoveCursor(SelectModes::ApplySettings); break;
      case SelectModes::ApplySettings: MoveCursor(SelectModes::SelectingRes); break;
      case SelectModes::AcceptTestSettings: MoveCursor(SelectModes::CancelTestSettings); break;
      case SelectModes::CancelTestSettings: MoveCursor(SelectModes::AcceptTestSettings); break;
    }
  }
  if (joystickActive && !menu->Joystick(menu->j_right) && !menu->Joystick(menu->j_left) &&
      !menu->Joystick(menu->j_up) && !menu->Joystick(menu->j_down) && !KeyHeld(menu->k_left) &&
      !KeyHeld(menu->k_right) && !KeyHeld(menu->k_up) && !KeyHeld(menu->k_down)) {
    joystickActive = false;
  }
  if (KeyDown(menu->k_jump) || menu->Joystick(menu->j_jump)) Select();
}

// Turns the old row's highlight off before selectMode changes, then the new one's on.
void screenResolution::MoveCursor(SelectModes to) {
  // Indexed by the value of selectMode, so this order has to follow the order of the enum.
  const eng::ObjectRef* highlights[] = {&screenResHighlight, &applyButtonHighlight, &cancelButtonHighlight,
                                        &acceptTestButtonHighlight, &cancelTestButtonHighlight};
  eng::SetActive(*highlights[static_cast<int>(selectMode)], false);
  selectMode = to;
  eng::SetActive(*highlights[static_cast<int>(selectMode)], true);
}

// Puts the cursor on the apply row from whichever choosing row it was on, then takes the same path
// as a select press.
void screenResolution::RequestTestResolution() {
  selectMode = SelectModes::ApplySettings;
  eng::SetActive(applyButtonHighlight, true);
  eng::SetActive(screenResHighlight, false);
  eng::SetActive(cancelButtonHighlight, false);
  Select();
}

void screenResolution::Select() {
  switch (selectMode) {
    case SelectModes::SelectingRes: UpRes(); break;
    case SelectModes::ApplySettings:
      // Nothing shown yet: there is no size to try.
      if (currentRes < 0 || currentRes >= static_cast<int>(resolutions.size())) {
        eng::Log::Info("No resolution chosen to test.");
        return;
      }
      eng::SetActive(setResolutionGroup, false);
      eng::SetActive(testResolutionGroup, true);
      // The test view is shown with the cursor on cancel, so a second press in haste brings the
      // old size back instead of keeping the new one.
      StartRoutine(TestResolution());
      eng::SetActive(acceptTestButtonHighlight, false);
      eng::SetActive(cancelTestButtonHighlight, true);
      selectMode = SelectModes::CancelTestSettings;
      break;
    case SelectModes::CancelSettings: CancelScreenResSettings(); break;
    case SelectModes::AcceptTestSettings: AcceptTestSettings(); break;
    // Just raises the flag; TestResolution sees it at the end of a frame and restores the size.
    case SelectModes::CancelTestSettings: cancelTestNow = true; break;
  }
}

eng::Routine screenResolution::TestResolution() {
  eng::SystemServices& system = eng::SystemServices::Current();
  // Taken before the change, as this is the size to go back to. It is the actual screen size,
  // which may differ from the stored one.
  const eng::Resolution before = system.ScreenSize();
  const eng::Resolution tried = resolutions[static_cast<size_t>(currentRes)];
  system.SetResolution(tried.width, tried.height, true);
  const float endTime = eng::Time::time() + kTestSeconds;
  // Flags left from an earlier test would end this one in its first frame.
  cancelTestNow = false;
  acceptedSettings = false;
  while (true) {
    co_await eng::EndOfFrame{};
    if (eng::Time::time() > endTime || cancelTestNow || acceptedSettings) break;
    if (eng::HudLabel* timer = timerText.Get()) {
      // Rounded up, so 9.2 s left reads 10 and the last part of a second reads 1 rather than 0.
      const int left = static_cast<int>(std::ceil(endTime - eng::Time::time()));
      timer->text = "This test will time out in " + std::to_string(left) + " seconds.";
    }
  }
  // Acceptance is tested by itself, so a size accepted in the very frame the time runs out is
  // still kept. A timeout and a cancel both restore the old size.
  if (!acceptedSettings) system.SetResolution(before.width, before.height, true);
  ShowChoosingView();
  SetUp();
}

void screenResolution::AcceptTestSettings() {
  // Guards the list access below against a call made while no size is chosen.
  if (currentRes < 0 || currentRes >= static_cast<int>(resolutions.size())) return;
  // Raised before the scene load, so the running test does not put the old size back if it wakes
  // once more.
  acceptedSettings = true;
  const eng::Resolution& kept = resolutions[static_cast<size_t>(currentRes)];
  Write(keys::kScreenWidth, kept.width);
  Write(keys::kScreenHeight, kept.height);
  eng::Engine::Current().LoadScene(std::string(scenes::kMainMenu));
}

void screenResolution::CancelTestSettings() { cancelTestNow = true; }

// Leaves without storing anything; the next showing starts again from the stored size.
void screenResolution::CancelScreenResSettings() {
  Object().SetActive(false);
  if (MainMenu* menu = mainMenuScript.Get()) menu->ReturnToOptionsMenu();
}

}  // namespace fk
