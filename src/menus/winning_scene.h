#pragma once
// The winner screen: the planet drifts, "you escaped" bounces in and shakes, the closing
// line slides in, the final score opens; from 2.9 s a key press or the jump input returns to
// the title menu. The stored "activeWorld" goes back to 11 at the start.

#include "common/controllers.h"
#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class WinningScene : public eng::Component {
  FK_COMPONENT(WinningScene)

 public:
  eng::ObjectRef planetController, planet;
  eng::Ref<eng::HudSprite> blackImage;
  eng::ObjectRef youEscapedText, greatJobText;
  eng::Ref<eng::HudLabel> finalScoreTextGroup, scoreValuetext;
  eng::ObjectRef continueButton, music;
  bool canContinue = false;
  // Copies of the bindings kept by the scene; the input test goes through `controllers`.
  int k_left = 0, k_right = 0, k_up = 0, k_down = 0, k_jump = 0, k_shields = 0, k_sonic = 0, k_zoom = 0, k_menu = 0;
  // Gamepad button numbers of each action, 0 to 19.
  int j_left = 0, j_right = 1, j_up = 2, j_down = 3, j_jump = 4, j_shields = 5, j_sonic = 6, j_zoom = 7, j_menu = 8;
  eng::Ref<Controllers> controllers;

  // Bound to the continue button.
  void ContinueRequest();

  void OnStart() override;
  void OnFrame() override;

  // Steps of the sequence, each started by the end of the one before.
  void BlackFaded();
  void EscapedShake();
  void GreatJobIn();
  void ScoreIn();
  void ReadyToContinue();
};

}  // namespace fk
