/*
 * Entering the trigger shows the loading text and schedules LoadNow, which stores the difficulty,
 * requests the progress menu and switches this object off.
 */
#include "menus/main_menu_play_button.h"

#include "common/scene_names.h"
#include "common/stored_keys.h"

namespace fk {

namespace {
constexpr float kLoadDelay = 0.1f;
const eng::Name kLoadNow("LoadNow");
}  // namespace

void MainMenuPlayButton::Describe(eng::ClassBuilder<MainMenuPlayButton>& c) {
  c.Field("loadingText", &MainMenuPlayButton::loadingText)
      .Field("normalDifficulty", &MainMenuPlayButton::normalDifficulty)
      .Method("LoadNow", &MainMenuPlayButton::LoadNow);
}

void MainMenuPlayButton::OnTriggerEnter(eng::Collider&) {
  if (eng::SceneObject* loading = loadingText.Get()) loading->SetActive(true);
  // The 0.1 s delay leaves the loading text time to be drawn before the scene change begins.
  Invoke(kLoadNow, kLoadDelay);
}

void MainMenuPlayButton::LoadNow() {
  Write(keys::kDifficulty, std::string(normalDifficulty ? "normal" : "hard"));
  eng::Engine::Current().LoadScene(std::string(scenes::kProgressMenu));
  Object().SetActive(false);
}

}  // namespace fk
