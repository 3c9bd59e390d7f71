#pragma once
// Cut scene 3's captain: draws the gun, fires the laser at the computer, moves its shadow and
// beams out; its subtitles go to the scene's subtitle component.

#include <string>

#include "menus/cut_scene_03_subtitles.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class Captain_Scene03 : public eng::Component {
  FK_COMPONENT(Captain_Scene03)

 public:
  eng::ObjectRef leftArmrest, rightArmrest, gun;
  eng::Ref<eng::AudioSource> sceneAudio;
  eng::ObjectRef myCommunicator;
  eng::Ref<eng::AudioSource> myAudio;
  eng::AudioClip thumpSound;  // no handler plays it
  eng::ObjectRef laserObject;
  eng::Ref<eng::SpriteRenderer> screen;
  eng::ObjectRef screenGlow, shadow, beamOutObject, blackObject;
  eng::Ref<CutScene03Subtitles> cutsceneScript;

  void PlayAudio();
  void HideLeftArmrest();
  void HideRightArmrest();
  void ShowGun();
  void ShowCommunicator();
  void ThumpOnGround();
  void ShadowOn();
  void FireLaser();
  void ShootComputer();
  void MoveShadow1();
  void MoveShadow2();
  void BeamOut();
  void ShowSubtitle(std::string theSubtitle);
};

}  // namespace fk
