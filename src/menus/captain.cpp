/*
 * Small actions for a cut-scene captain, registered by name in Describe so that they can be called
 * from outside the class. They switch objects on or off, play a one-shot sound or hand subtitle
 * text on, and keep no state between calls, so the caller decides their order. FadeOut is the one
 * that leaves the scene, through the LoadProgressMenu routine.
 */
#include "menus/captain.h"

#include "common/scene_names.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr int kArmrestInFront = 10;
constexpr float kFadeSeconds = 0.5f;
// Counted from the FadeOut call, not from the end of the fade: 1.0 - 0.5 leaves half a second of
// full black before the load.
constexpr float kLoadDelay = 1.0f;
}  // namespace

void Captain::Describe(eng::ClassBuilder<Captain>& c) {
  c.Field("audioObject", &Captain::audioObject)
      .Field("communicator", &Captain::communicator)
      .Field("armrestLeft", &Captain::armrestLeft)
      .Field("blackMaterial", &Captain::blackMaterial)
      .Field("shadow", &Captain::shadow)
      .Field("fistStrike", &Captain::fistStrike)
      .Field("myAudio", &Captain::myAudio)
      .Field("cutsceneScript", &Captain::cutsceneScript)
      .Method("StartAudio", &Captain::StartAudio)
      .Method("ShowCommunicator", &Captain::ShowCommunicator)
      .Method("UpdateLeftArmrest", &Captain::UpdateLeftArmrest)
      .Method("HideLeftArmrest", &Captain::HideLeftArmrest)
      .Method("TurnOnShadow", &Captain::TurnOnShadow)
      .Method("FistStrike", &Captain::FistStrike)
      .Method("ShowSubtitle", &Captain::ShowSubtitle)
      .Method("FadeOut", &Captain::FadeOut);
}

void Captain::StartAudio() { eng::SetActive(audioObject, true); }
void Captain::ShowCommunicator() { eng::SetActive(communicator, true); }

void Captain::UpdateLeftArmrest() {
  if (eng::SpriteRenderer* armrest = armrestLeft.Get()) armrest->sortingOrder = kArmrestInFront;
}

void Captain::HideLeftArmrest() {
  if (eng::SpriteRenderer* armrest = armrestLeft.Get()) armrest->Object().SetActive(false);
}

void Captain::TurnOnShadow() { eng::SetActive(shadow, true); }
void Captain::FistStrike() { eng::PlayOneShot(myAudio.Get(), fistStrike); }

void Captain::ShowSubtitle(std::string theSubtitle) {
  if (CutScene02Subtitles* subtitles = cutsceneScript.Get()) subtitles->ShowSubtitle(std::move(theSubtitle));
}

void Captain::FadeOut() {
  if (eng::Renderer* black = blackMaterial.Get()) {
    black->Object().SetActive(true);
    // Starts from clear black, since the tween below only raises alpha to 1; an overlay left
    // opaque would show no fade.
    black->GetMaterial().SetColor({0, 0, 0, 0});
    eng::tween::MaterialAlpha(black, 1, kFadeSeconds);
  }
  // Stands outside the overlay check, so the scene still ends when no overlay is set.
  StartRoutine(LoadProgressMenu());
}

eng::Routine Captain::LoadProgressMenu() {
  co_await eng::WaitSeconds{kLoadDelay};
  eng::Engine::Current().LoadScene(std::string(scenes::kProgressMenu));
}

}  // namespace fk
