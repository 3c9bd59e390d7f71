#pragma once
// A title-menu button sprite that blinks between full and half alpha at random intervals.

#include "platform/core/engine.h"
#include "platform/hud/hud_widget.h"

namespace fk {

class MainMenuFlashingButtons : public eng::Component {
  FK_COMPONENT(MainMenuFlashingButtons)

 public:
  eng::Ref<eng::HudSprite> button;
  bool lightOn = true;
  float nextLight = 0;  // game time of the next switch

  void OnStart() override;
  void OnPhysicsStep() override;
};

}  // namespace fk
