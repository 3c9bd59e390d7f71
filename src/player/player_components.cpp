#include "player/player_components.h"

#include "player/controllers.h"
#include "player/fuzzlet_animation.h"
#include "player/fuzzlet_sprite_controller.h"
#include "player/player_controller.h"
#include "player/sonic_attack.h"

namespace fk {
void RegisterPlayerComponents() {
  eng::RegisterComponent<Controllers>();
  eng::RegisterComponent<PlayerController>();
  eng::RegisterComponent<SonicAttack>();
  eng::RegisterComponent<FuzzletAnimation>();
  eng::RegisterComponent<FuzzletSpriteController>();
}
}  // namespace fk
