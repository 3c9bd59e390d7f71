#pragma once
// Cut scene 4's captain: the scene's sound, the claps and the warp, its subtitles, and the
// black overlay's fade in and out (which ends the scene).

#include <string>

#include "menus/black_image_fade.h"
#include "menus/cut_scene_04_subtitles.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fk {

class Captain_cutScene04 : public eng::Component {
  FK_COMPONENT(Captain_cutScene04)

 public:
  eng::Ref<eng::AudioSource> sceneAudio;
  eng::Ref<CutScene04Subtitles> cutSceneScript;
  eng::ObjectRef claps, warpSound;
  eng::Ref<BlackImageFade> blackObject;

  void PlaySceneAudio();
  void ShowSubtitle(std::string theSubtitle);
  void PlayClaps();
  void PlayWarpSound();
  void FadeIn();
  void FadeOut();
};

}  // namespace fk
