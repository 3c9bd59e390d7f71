#pragma once
// The black overlay of a story scene: enabled opaque it fades the scene in (and hides itself,
// unless `winningCutScene`); enabled clear it fades out 1.5 s later and loads the next scene.

#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace fk {

class BlackImageFade : public eng::Component {
  FK_COMPONENT(BlackImageFade)

 public:
  eng::Ref<eng::Renderer> myMaterial;
  eng::ObjectRef otherBlackObject;  // may be absent
  bool winningCutScene = false;

  // Fades to opaque black in 1 s, then loads the winner screen or the progress menu.
  void FadeOut();

  void OnEnable() override;
  void FadedIn();
  void FadedOut();
};

}  // namespace fk
