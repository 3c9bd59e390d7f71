/*
 * The overlay's alpha at the moment of enabling picks the direction: opaque starts a fade to clear
 * that ends in FadedIn, clear schedules FadeOut, which ends in FadedOut and the scene change. A
 * partly transparent overlay does nothing.
 */
#include "menus/black_image_fade.h"

#include "common/scene_names.h"
#include "platform/tween/component_tweens.h"

namespace fk {

namespace {
constexpr float kFadeInSeconds = 0.5f;
constexpr float kFadeOutDelay = 1.5f;
constexpr float kFadeOutSeconds = 1.0f;
// Must match the method name registered in Describe, because Invoke looks it up by name.
const eng::Name kFadeOut("FadeOut");
}  // namespace

void BlackImageFade::Describe(eng::ClassBuilder<BlackImageFade>& c) {
  c.Field("myMaterial", &BlackImageFade::myMaterial)
      .Field("otherBlackObject", &BlackImageFade::otherBlackObject)
      .Field("winningCutScene", &BlackImageFade::winningCutScene)
      .Method("FadeOut", &BlackImageFade::FadeOut);
}

void BlackImageFade::OnEnable() {
  eng::Renderer* overlay = myMaterial.Get();
  if (overlay == nullptr) return;
  // Exact comparisons on purpose: only a fully opaque or fully clear overlay acts.
  if (overlay->GetMaterial().GetColor().a == 1.0f) {
    if (eng::SceneObject* other = otherBlackObject.Get()) other->SetActive(false);
    eng::tween::MaterialColor(overlay, {0, 0, 0, 0}, kFadeInSeconds).OnComplete(this, &BlackImageFade::FadedIn);
  }
  if (overlay->GetMaterial().GetColor().a == 0.0f) Invoke(kFadeOut, kFadeOutDelay);
}

// In the winning cut scene the object stays active after the fade-in.
void BlackImageFade::FadedIn() {
  if (!winningCutScene) Object().SetActive(false);
}

void BlackImageFade::FadeOut() {
  eng::Renderer* overlay = myMaterial.Get();
  // Without an overlay there is nothing to fade, but the next scene must still load, or the story
  // would stop here.
  if (overlay == nullptr) return FadedOut();
  eng::tween::MaterialColor(overlay, {0, 0, 0, 1}, kFadeOutSeconds).OnComplete(this, &BlackImageFade::FadedOut);
}

void BlackImageFade::FadedOut() {
  eng::Engine::Current().LoadScene(winningCutScene ? scenes::kWinnerScreen : scenes::kProgressMenu);
}

}  // namespace fk
