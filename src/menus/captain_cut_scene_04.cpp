/*
 * Forwards named calls to the parts of a cut scene: its audio source, its subtitle component, two
 * objects that are switched on, and the black overlay. The overlay does its own fading, so this
 * class holds no timing.
 */
#include "menus/captain_cut_scene_04.h"

#include "platform/audio/audio_source.h"

namespace fk {

void Captain_cutScene04::Describe(eng::ClassBuilder<Captain_cutScene04>& c) {
  c.Field("sceneAudio", &Captain_cutScene04::sceneAudio)
      .Field("cutSceneScript", &Captain_cutScene04::cutSceneScript)
      .Field("claps", &Captain_cutScene04::claps)
      .Field("warpSound", &Captain_cutScene04::warpSound)
      .Field("blackObject", &Captain_cutScene04::blackObject)
      .Method("PlaySceneAudio", &Captain_cutScene04::PlaySceneAudio)
      .Method("ShowSubtitle", &Captain_cutScene04::ShowSubtitle)
      .Method("PlayClaps", &Captain_cutScene04::PlayClaps)
      .Method("PlayWarpSound", &Captain_cutScene04::PlayWarpSound)
      .Method("FadeIn", &Captain_cutScene04::FadeIn)
      .Method("FadeOut", &Captain_cutScene04::FadeOut);
}

void Captain_cutScene04::PlaySceneAudio() { eng::Play(sceneAudio.Get()); }

void Captain_cutScene04::ShowSubtitle(std::string theSubtitle) {
  if (CutScene04Subtitles* subtitles = cutSceneScript.Get()) subtitles->ShowSubtitle(std::move(theSubtitle));
}

void Captain_cutScene04::PlayClaps() { eng::SetActive(claps, true); }
void Captain_cutScene04::PlayWarpSound() { eng::SetActive(warpSound, true); }

// Showing an opaque overlay makes it fade the scene in.
void Captain_cutScene04::FadeIn() {
  if (BlackImageFade* black = blackObject.Get()) black->Object().SetActive(true);
}

// Unlike FadeIn, this calls the overlay directly instead of activating it. The overlay's FadeOut
// also loads the next scene, so without an overlay nothing here ends the scene.
void Captain_cutScene04::FadeOut() {
  if (BlackImageFade* black = blackObject.Get()) black->FadeOut();
}

}  // namespace fk
