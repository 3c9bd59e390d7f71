/*
 * Ends a tutorial section when a collider enters, then loads another scene. OnTriggerEnter locks
 * itself with leaving_, sends the player its exit call, disables the camera script and starts
 * FadeOut, which calls LoadNextSection once the screen is black. TutorialEnd is the short form,
 * loading the main menu with no fade.
 */
#include "play/tutorial_next_section.h"

#include <algorithm>

#include "common/scene_names.h"
#include "play/camera_controller.h"
#include "play/player_calls.h"

namespace fk {

namespace {
constexpr float kFadeDelaySeconds = 0.5f, kFadeSeconds = 0.5f;
const eng::Name kExitLevel("ExitLevel");
}  // namespace

void TutorialNextSection::Describe(eng::ClassBuilder<TutorialNextSection>& c) {
  c.Field("playerScript", &TutorialNextSection::playerScript)
      .Field("cameraScript", &TutorialNextSection::cameraScript)
      .Field("blackScreen", &TutorialNextSection::blackScreen)
      .Field("currentSection", &TutorialNextSection::currentSection)
      .Method("LoadNextSection", &TutorialNextSection::LoadNextSection);
}

void TutorialNextSection::OnTriggerEnter(eng::Collider&) {
  // Once: a second collider of the player entering must not start a second exit.
  if (leaving_) return;
  leaving_ = true;
  CallOnPlayer(playerScript.Get(), kExitLevel, 0.0f);
  if (Camera_Controller* camera = cameraScript.Get()) camera->SetEnabled(false);
  StartRoutine(FadeOut());
}

eng::Routine TutorialNextSection::FadeOut() {
  co_await eng::WaitSeconds{kFadeDelaySeconds};
  // Taken after the delay, so the fade has its full 0.5 s and the load comes about 1 s after the
  // entry.
  const float t0 = eng::Time::time();
  if (eng::HudSprite* black = blackScreen.Get()) black->Object().SetActive(true);
  while (eng::Time::time() - t0 <= kFadeSeconds) {
    if (eng::HudSprite* black = blackScreen.Get()) {
      // Starts at alpha 0, so switching the screen on causes no black flash, and reaches 0.5 after
      // 0.25 s. The factor 2 is 1 / kFadeSeconds and must change with it.
      black->SetColor({0, 0, 0, std::clamp(2 * (eng::Time::time() - t0), 0.0f, 1.0f)});
    }
    co_await eng::NextFrame{};
  }
  LoadNextSection();
}

std::string_view TutorialNextSection::SceneOfSection(int section) {
  switch (section) {
    case 0: return scenes::kUnderground;
    case 1: return scenes::kCanyon;
    case 2: return scenes::kJungle;
    case 3: return scenes::kSpaceship;
    // The empty name tells LoadNextSection to load nothing.
    default: return {};
  }
}

void TutorialNextSection::LoadNextSection() {
  const std::string_view scene = SceneOfSection(currentSection);
  if (!scene.empty()) eng::Engine::Current().LoadScene(scene);
}

void TutorialEnd::Describe(eng::ClassBuilder<TutorialEnd>& c) { c.Method("LoadGame", &TutorialEnd::LoadGame); }

void TutorialEnd::OnTriggerEnter(eng::Collider&) { LoadGame(); }

void TutorialEnd::LoadGame() { eng::Engine::Current().LoadScene(scenes::kMainMenu); }

}  // namespace fk
