/*
 * Blinks a button sprite between half and full alpha: the start picks a first state and a switch
 * time, and the first physics step past that time flips the state and draws another wait.
 */
#include "menus/main_menu_flashing_buttons.h"

#include "platform/core/random.h"

namespace fk {

namespace {

constexpr float kShortestWait = 0.5f, kLongestWait = 2.0f;
constexpr eng::Color kDim{1, 1, 1, 0.5f};
constexpr eng::Color kLit{1, 1, 1, 1};

}  // namespace

void MainMenuFlashingButtons::Describe(eng::ClassBuilder<MainMenuFlashingButtons>& c) {
  c.Field("button", &MainMenuFlashingButtons::button).Field("lightOn", &MainMenuFlashingButtons::lightOn);
}

void MainMenuFlashingButtons::OnStart() {
  if (eng::Random::Range(0, 2) == 0) {
    if (eng::HudSprite* sprite = button.Get()) sprite->SetColor(kDim);
    lightOn = false;
  }
  nextLight = eng::Time::time() + eng::Random::Range(kShortestWait, kLongestWait);
}

void MainMenuFlashingButtons::OnPhysicsStep() {
  if (eng::Time::time() <= nextLight) return;
  // The colour is chosen from the state before the flip, so a lit button turns dim here.
  if (eng::HudSprite* sprite = button.Get()) sprite->SetColor(lightOn ? kDim : kLit);
  lightOn = !lightOn;
  nextLight = eng::Time::time() + eng::Random::Range(kShortestWait, kLongestWait);
}

}  // namespace fk
