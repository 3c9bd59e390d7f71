#pragma once
// A text card: the text fades in from 1 s to 2 s, then a skip input moves on to the winner
// screen (`finalCutScene`) or the progress menu.

#include "common/controllers.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class TempCutSceneController : public eng::Component {
  FK_COMPONENT(TempCutSceneController)

 public:
  eng::Ref<eng::HudLabel> theText;
  eng::ObjectRef continueButton;
  eng::Ref<Controllers> controllers;
  bool inputActive = false;
  bool finalCutScene = false;

  void OnStart() override;
  void OnFrame() override;
  void TextShown();
};

}  // namespace fk
