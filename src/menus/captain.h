#pragma once
// Cut scene 2's captain: sound, communicator, armrest and shadow by animation events; its
// subtitles go to the scene's subtitle component; FadeOut ends the scene into the progress menu.

#include <string>

#include "menus/cut_scene_02_subtitles.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/sprite_renderer.h"

namespace fk {

class Captain : public eng::Component {
  FK_COMPONENT(Captain)

 public:
  eng::ObjectRef audioObject, communicator;
  eng::Ref<eng::SpriteRenderer> armrestLeft;
  eng::Ref<eng::Renderer> blackMaterial;  // the black overlay
  eng::ObjectRef shadow;
  eng::AudioClip fistStrike;
  eng::Ref<eng::AudioSource> myAudio;
  eng::Ref<CutScene02Subtitles> cutsceneScript;

  void StartAudio();
  void ShowCommunicator();
  void UpdateLeftArmrest();
  void HideLeftArmrest();
  void TurnOnShadow();
  void FistStrike();
  void ShowSubtitle(std::string theSubtitle);
  // Fades to black in 0.5 s and loads the progress menu 1 s after the call.
  void FadeOut();

 private:
  eng::Routine LoadProgressMenu();
};

}  // namespace fk
