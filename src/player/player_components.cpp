#include "player/player_components.h"

#include "player/button_positioner.h"
#include "player/controllers.h"
#include "player/fuzzlet_animation.h"
#include "player/fuzzlet_sprite_controller.h"
#include "player/player_controller.h"
#include "player/sonic_attack.h"
#include "player/touch_input.h"
#include "player/touch_input_tutorial.h"

namespace fk {
void RegisterPlayerComponents() {
  eng::RegisterComponent<Controllers>();
  eng::RegisterComponent<PlayerController>();
  eng::RegisterComponent<SonicAttack>();
  eng::RegisterComponent<FuzzletAnimation>();
  eng::RegisterComponent<FuzzletSpriteController>();
  eng::RegisterComponent<TouchInput>();
  eng::RegisterComponent<TouchInputTutorial>();
  eng::RegisterComponent<ButtonPositioner>();
}
}  // namespace fk
