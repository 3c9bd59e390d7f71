/*
 * Plays a cut scene through tweens, delayed calls and handlers registered by name. One beam value
 * drives both the teleport material and the pallet shadow: BeamIn runs it from 1 to 0 and BeamUp
 * from 0 to 1. Leaving is a timed chain that starts at HideFuzzlet, passes through BeamUp and ends
 * in StartCargoBayScene. StartBridgeScene is a separate later step, outside that chain.
 */
#include "menus/fuzzlet_cut_scene_02.h"

#include "platform/tween/tween.h"

namespace fk {

namespace {

constexpr float kBeamSeconds = 1.0f;
constexpr float kSpinSeconds = 2.0f;
constexpr float kSpinDegrees = -1080.0f;  // three whole turns
constexpr float kMusicFadeSeconds = 0.5f;
// Counted from HideFuzzlet.
constexpr float kBeamUpDelay = 1.0f;
// Counted from BeamUp. The beam itself takes 1 s, so the jungle stays up for another 0.5 s after
// it.
constexpr float kCargoBayDelay = 1.5f;
constexpr float kAnimFadeSeconds = 0.1f;
constexpr const char* kTeleport = "_Teleport";
// Passed to Invoke and spelled as the methods are registered in Describe; renaming a method means
// changing both places.
const eng::Name kBeamUp("BeamUp");
const eng::Name kStartCargoBayScene("StartCargoBayScene");

}  // namespace

void FuzzletCutScene02::Describe(eng::ClassBuilder<FuzzletCutScene02>& c) {
  c.Field("fuzzletRotator", &FuzzletCutScene02::fuzzletRotator)
      .Field("fuzzletAnim", &FuzzletCutScene02::fuzzletAnim)
      .Field("teleporter", &FuzzletCutScene02::teleporter)
      .Field("transporterAudio", &FuzzletCutScene02::transporterAudio)
      .Field("fuzzletAudio", &FuzzletCutScene02::fuzzletAudio)
      .Field("fuzzletJumpSound", &FuzzletCutScene02::fuzzletJumpSound)
      .Field("fuzzletLandSound", &FuzzletCutScene02::fuzzletLandSound)
      .Field("beamingIn", &FuzzletCutScene02::beamingIn)
      .Field("fuzzletObject", &FuzzletCutScene02::fuzzletObject)
      .Field("myAnim", &FuzzletCutScene02::myAnim)
      .Field("jungleScene", &FuzzletCutScene02::jungleScene)
      .Field("cargoBayScene", &FuzzletCutScene02::cargoBayScene)
      .Field("bridgeScene", &FuzzletCutScene02::bridgeScene)
      .Field("musicObject", &FuzzletCutScene02::musicObject)
      .Field("fuzzletShadow", &FuzzletCutScene02::fuzzletShadow)
      .Field("blackObject", &FuzzletCutScene02::blackObject)
      .Field("blackMaterial", &FuzzletCutScene02::blackMaterial)
      .Field("tempText", &FuzzletCutScene02::tempText)
      .Field("textCamera", &FuzzletCutScene02::textCamera)
      .Field("palletShadow", &FuzzletCutScene02::palletShadow)
      .Method("BeamIn", &FuzzletCutScene02::BeamIn)
      .Method("PlayMusic", &FuzzletCutScene02::PlayMusic)
      .Method("PlayJumpAnim", &FuzzletCutScene02::PlayJumpAnim)
      .Method("LandingAnim", &FuzzletCutScene02::LandingAnim)
      .Method("HideFuzzlet", &FuzzletCutScene02::HideFuzzlet)
      .Method("BeamUp", &FuzzletCutScene02::BeamUp)
      .Method("StartCargoBayScene", &FuzzletCutScene02::StartCargoBayScene)
      .Method("StartBridgeScene", &FuzzletCutScene02::StartBridgeScene)
      .Method("TurnShadowOn", &FuzzletCutScene02::TurnShadowOn)
      .Method("TurnShadowOff", &FuzzletCutScene02::TurnShadowOff)
      .Method("FlipFuzzlet", &FuzzletCutScene02::FlipFuzzlet)
      .Method("JumpEnding", &FuzzletCutScene02::JumpEnding);
}

void FuzzletCutScene02::OnStart() {
  // Covers the picture until PlayMusic fades the alpha of blackMaterial from 1 to 0. The object
  // itself stays active after the fade.
  eng::SetActive(blackObject, true);
  // With beamingIn false the beam can still be started through the registered BeamIn handler.
  if (beamingIn) BeamIn();
  if (eng::SceneObject* rotator = fuzzletRotator.Get()) {
    // Three whole turns end in the orientation they began in, so the rotation has to be counted in
    // full turns to be seen at all.
    eng::Tween::Rotate(rotator, {0, 0, kSpinDegrees}, kSpinSeconds, eng::RotateMode::FullTurns);
  }
}

// Receives each tweened value. At 0.25 the shadow gets an alpha of 0.75, so it is full when the
// value is 0 and gone when it is 1.
void FuzzletCutScene02::UpdateBeam(float value) {
  if (eng::Renderer* effect = teleporter.Get()) effect->GetMaterial().SetFloat(kTeleport, value);
  if (eng::SpriteRenderer* shadow = palletShadow.Get()) shadow->SetColor({1, 1, 1, 1 - value});
}

void FuzzletCutScene02::BeamIn() {
  eng::Tween::Value(this, 1, 0, kBeamSeconds, &FuzzletCutScene02::UpdateBeam)
      .OnComplete(this, &FuzzletCutScene02::BeamedIn);
  if (eng::AudioSource* audio = transporterAudio.Get()) audio->Play();
}

// Runs when the beam-in tween completes. If the scene leaves myAnim disabled, its animation is
// timed from here, 1 s after BeamIn.
void FuzzletCutScene02::BeamedIn() {
  if (eng::Animator* anim = myAnim.Get()) anim->SetEnabled(true);
  eng::SetActive(fuzzletObject, true);
}

void FuzzletCutScene02::SetBlackAlpha(float alpha) {
  if (eng::Renderer* black = blackMaterial.Get()) black->GetMaterial().SetColor({0, 0, 0, alpha});
}

void FuzzletCutScene02::PlayMusic() {
  // blackObject decides whether there is a fade; the alpha goes to blackMaterial, which
  // SetBlackAlpha tests for itself.
  if (blackObject) eng::Tween::Value(this, 1, 0, kMusicFadeSeconds, &FuzzletCutScene02::SetBlackAlpha);
  eng::SetActive(musicObject, true);
}

void FuzzletCutScene02::PlayJumpAnim() {
  if (eng::Animator* anim = fuzzletAnim.Get()) anim->CrossFadeSeconds("jump", kAnimFadeSeconds);
  eng::Play(fuzzletAudio.Get(), fuzzletJumpSound);
}

void FuzzletCutScene02::LandingAnim() {
  if (eng::Animator* anim = fuzzletAnim.Get()) anim->CrossFadeSeconds("jumpLanding", kAnimFadeSeconds);
  eng::Play(fuzzletAudio.Get(), fuzzletLandSound);
}

void FuzzletCutScene02::HideFuzzlet() {
  eng::SetActive(fuzzletRotator, false);
  Invoke(kBeamUp, kBeamUpDelay);
}

// Has no completion handler, unlike BeamIn: the next step is timed by the delayed call and does
// not depend on the tween.
void FuzzletCutScene02::BeamUp() {
  eng::Tween::Value(this, 0, 1, kBeamSeconds, &FuzzletCutScene02::UpdateBeam);
  if (eng::AudioSource* audio = transporterAudio.Get()) audio->Play();
  Invoke(kStartCargoBayScene, kCargoBayDelay);
}

void FuzzletCutScene02::StartCargoBayScene() {
  // The new set goes on before the old one goes off, so there is no moment between the two calls
  // with neither active. StartBridgeScene keeps the same order.
  eng::SetActive(cargoBayScene, true);
  eng::SetActive(jungleScene, false);
}

void FuzzletCutScene02::StartBridgeScene() {
  eng::SetActive(bridgeScene, true);
  eng::SetActive(cargoBayScene, false);
}

void FuzzletCutScene02::TurnShadowOn() { eng::SetActive(fuzzletShadow, true); }
void FuzzletCutScene02::TurnShadowOff() { eng::SetActive(fuzzletShadow, false); }

}  // namespace fk
