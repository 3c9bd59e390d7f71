/*
 * Reads the keyboard and the vertical axis each frame, steps a wrapping selection and passes the
 * confirmed entry to the GameController. The joystickActive latch makes a held axis count as one
 * step, while arrow key presses bypass it. Enabling allows a new choice but keeps the selection on
 * its last entry.
 */
#include "play/in_game_menu_xbox.h"

#include <cmath>

#include "platform/input/input_system.h"
#include "play/game_controller.h"

namespace fk {

namespace {
constexpr int kEntryCount = 3;
constexpr float kAxisThreshold = 0.5f;
constexpr const char* kVerticalAxis = "Player1_Vertical";
constexpr const char* kJumpButton = "Player1_Jump";
}  // namespace

void InGameMenuXbox::Describe(eng::ClassBuilder<InGameMenuXbox>& c) {
  c.Field("fuzzletIcons", &InGameMenuXbox::fuzzletIcons)
      .Required().Field("gc", &InGameMenuXbox::gc)
      .Required();
}

void InGameMenuXbox::OnEnable() { selectionMade = false; }

void InGameMenuXbox::OnFrame() {
  const float vertical = eng::Input::GetAxis(kVerticalAxis);
  // The axis must pass the threshold: -0.6 steps once, -0.5 does not.
  if (eng::Input::GetKeyDown(eng::KeyCode::DownArrow) || (!joystickActive && vertical < -kAxisThreshold)) {
    joystickActive = true;
    Step(+1);
  }
  if (eng::Input::GetKeyDown(eng::KeyCode::UpArrow)) {
    joystickActive = true;
    Step(-1);
  } else if (!joystickActive && vertical > kAxisThreshold) {
    joystickActive = true;
    Step(-1);
  }
  // With the axis at rest, a latch set by an arrow key clears in the same frame. At exactly 0.5 it
  // neither steps nor releases.
  if (joystickActive && std::fabs(vertical) < kAxisThreshold) joystickActive = false;
  if ((eng::Input::GetKeyDown(eng::KeyCode::Space) || eng::Input::GetButtonDown(kJumpButton)) && !selectionMade) {
    selectionMade = true;
    GameController* controller = gc.Get();
    if (controller == nullptr) return;
    switch (selection) {
      case selections::Restart: controller->ReloadGame(); break;
      case selections::QuitToMM: controller->LoadMainMenu(); break;
      case selections::Return: controller->PauseGameStatusChange(); break;
    }
  }
}

void InGameMenuXbox::Step(int by) {
  // The added count keeps a step up from Restart in range: (0 - 1 + 3) % 3 is 2, Return.
  selection = static_cast<selections>((static_cast<int>(selection) + by + kEntryCount) % kEntryCount);
  ShowMarker();
}

void InGameMenuXbox::ShowMarker() {
  for (const auto& icon : fuzzletIcons) {
    if (icon) icon->SetActive(false);
  }
  const size_t at = static_cast<size_t>(selection);
  if (at < fuzzletIcons.size() && fuzzletIcons[at]) fuzzletIcons[at]->SetActive(true);
}

}  // namespace fk
