/*
 * Fades a text in, then opens the input gate and loads the next scene on the first skip input.
 * OnStart sets up the tween, its completion calls TextShown, and OnFrame does nothing until
 * inputActive is set there or by the scene.
 */
#include "menus/temp_cut_scene_controller.h"

#include "common/scene_names.h"
#include "menus/skip_input.h"
#include "platform/system/system_services.h"
#include "platform/tween/component_tweens.h"

namespace fk {

namespace {
constexpr float kFadeDelay = 1.0f;
constexpr float kFadeSeconds = 1.0f;
}  // namespace

void TempCutSceneController::Describe(eng::ClassBuilder<TempCutSceneController>& c) {
  c.Field("theText", &TempCutSceneController::theText)
      .Field("continueButton", &TempCutSceneController::continueButton)
      .Field("controllers", &TempCutSceneController::controllers)
      .Field("inputActive", &TempCutSceneController::inputActive)
      .Field("finalCutScene", &TempCutSceneController::finalCutScene);
}

void TempCutSceneController::OnStart() {
  eng::SystemServices::Current().SetCursorVisible(false);
  eng::HudLabel* text = theText.Get();
  // With no label there is no tween to complete, so the gate is opened directly; otherwise the
  // card could never be left.
  if (text == nullptr) return TextShown();
  text->SetColor({1, 1, 1, 1});
  text->SetAlpha(0);
  eng::tween::Alpha(text, 1, kFadeSeconds)
      .SetDelay(kFadeDelay)
      .SetEase(eng::Ease::Linear)
      .OnComplete(this, &TempCutSceneController::TextShown);
}

void TempCutSceneController::TextShown() {
  inputActive = true;
  if (eng::SceneObject* button = continueButton.Get()) button->SetActive(true);
}

void TempCutSceneController::OnFrame() {
  // Held keys count as skip input, so a key still down when the fade ends moves on at once.
  if (!inputActive || !SkipInputGiven(controllers.Get())) return;
  inputActive = false;  // one request; the scene switches at the end of the frame
  eng::Engine::Current().LoadScene(finalCutScene ? scenes::kWinnerScreen : scenes::kProgressMenu);
}

}  // namespace fk
