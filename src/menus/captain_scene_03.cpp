/*
 * Named actions that stage a cut scene: they show and hide props, tint the computer screen, slide
 * the shadow and finally remove the captain. The class keeps no progress of its own, so the result
 * depends on the order of the calls: MoveShadow1 comes before MoveShadow2, and BeamOut comes last
 * because it deactivates the captain's own object.
 */
#include "menus/captain_scene_03.h"

#include "platform/audio/audio_source.h"
#include "platform/tween/component_tweens.h"
#include "platform/tween/tween.h"

namespace fk {

namespace {
constexpr float kScreenDarkDelay = 1.0f, kScreenDarkSeconds = 1.0f;
constexpr eng::Color kScreenDark{0.2f, 0.2f, 0.2f, 1};
// The negative x scale mirrors the shadow as well as stretching it to 1.84 times its width.
constexpr eng::Vector3 kShadowPosition1{-4.69f, -4.25f, 0}, kShadowScale1{-1.84f, 0.42f, 1};
constexpr float kShadowSeconds1 = 1.13f;
// Same height as the first target and 0.79 units further left (-4.69 to -5.48).
constexpr eng::Vector3 kShadowPosition2{-5.48f, -4.25f, 0};
constexpr float kShadowSeconds2 = 0.6f;
}  // namespace

// The tween engine needs no set-up, so nothing runs when the captain starts.
void Captain_Scene03::Describe(eng::ClassBuilder<Captain_Scene03>& c) {
  c.Field("leftArmrest", &Captain_Scene03::leftArmrest)
      .Field("rightArmrest", &Captain_Scene03::rightArmrest)
      .Field("gun", &Captain_Scene03::gun)
      .Field("sceneAudio", &Captain_Scene03::sceneAudio)
      .Field("myCommunicator", &Captain_Scene03::myCommunicator)
      .Field("myAudio", &Captain_Scene03::myAudio)
      .Field("thumpSound", &Captain_Scene03::thumpSound)
      .Field("laserObject", &Captain_Scene03::laserObject)
      .Field("screen", &Captain_Scene03::screen)
      .Field("screenGlow", &Captain_Scene03::screenGlow)
      .Field("shadow", &Captain_Scene03::shadow)
      .Field("beamOutObject", &Captain_Scene03::beamOutObject)
      .Field("blackObject", &Captain_Scene03::blackObject)
      .Field("cutsceneScript", &Captain_Scene03::cutsceneScript)
      .Method("PlayAudio", &Captain_Scene03::PlayAudio)
      .Method("HideLeftArmrest", &Captain_Scene03::HideLeftArmrest)
      .Method("HideRightArmrest", &Captain_Scene03::HideRightArmrest)
      .Method("ShowGun", &Captain_Scene03::ShowGun)
      .Method("ShowCommunicator", &Captain_Scene03::ShowCommunicator)
      .Method("ThumpOnGround", &Captain_Scene03::ThumpOnGround)
      .Method("ShadowOn", &Captain_Scene03::ShadowOn)
      .Method("FireLaser", &Captain_Scene03::FireLaser)
      .Method("ShootComputer", &Captain_Scene03::ShootComputer)
      .Method("MoveShadow1", &Captain_Scene03::MoveShadow1)
      .Method("MoveShadow2", &Captain_Scene03::MoveShadow2)
      .Method("BeamOut", &Captain_Scene03::BeamOut)
      .Method("ShowSubtitle", &Captain_Scene03::ShowSubtitle);
}

void Captain_Scene03::PlayAudio() {
  eng::Play(sceneAudio.Get());
  eng::SetActive(blackObject, true);
}

void Captain_Scene03::HideLeftArmrest() { eng::SetActive(leftArmrest, false); }
void Captain_Scene03::HideRightArmrest() { eng::SetActive(rightArmrest, false); }
void Captain_Scene03::ShowGun() { eng::SetActive(gun, true); }
void Captain_Scene03::ShowCommunicator() { eng::SetActive(myCommunicator, true); }
void Captain_Scene03::ThumpOnGround() { eng::SetActive(shadow, true); }
void Captain_Scene03::ShadowOn() { eng::SetActive(shadow, true); }
void Captain_Scene03::FireLaser() { eng::SetActive(laserObject, true); }

// The screen turns white at once, holds for 1 s, then darkens to 0.2 grey over the next second, so
// it is fully dark 2 s after the call.
void Captain_Scene03::ShootComputer() {
  eng::SetActive(screenGlow, false);
  if (eng::SpriteRenderer* s = screen.Get()) {
    s->SetColor(eng::Color::White());
    eng::tween::Color(s, kScreenDark, kScreenDarkSeconds).SetDelay(kScreenDarkDelay);
  }
}

// Move and scale share one duration so that both finish together after 1.13 s.
void Captain_Scene03::MoveShadow1() {
  if (eng::SceneObject* s = shadow.Get()) {
    eng::Tween::LocalMove(s, kShadowPosition1, kShadowSeconds1);
    eng::Tween::Scale(s, kShadowScale1, kShadowSeconds1);
  }
}

// Starts from wherever the shadow is now and leaves its scale alone, so the shape set by
// MoveShadow1 is kept.
void Captain_Scene03::MoveShadow2() {
  if (eng::SceneObject* s = shadow.Get()) eng::Tween::LocalMove(s, kShadowPosition2, kShadowSeconds2);
}

void Captain_Scene03::BeamOut() {
  eng::SetActive(beamOutObject, true);
  eng::SetActive(shadow, false);
  // PlayAudio activates this same object at the start of the scene, so this shows it again only if
  // it was switched off in between.
  eng::SetActive(blackObject, true);
  // Kept last, after the other objects have been set, because it switches off the object this
  // component belongs to.
  Object().SetActive(false);
}

void Captain_Scene03::ShowSubtitle(std::string theSubtitle) {
  if (CutScene03Subtitles* subtitles = cutsceneScript.Get()) subtitles->ShowSubtitle(std::move(theSubtitle));
}

}  // namespace fk
