/*
 * Gathers the registration of the player's component types, from the player itself to the small
 * prototypes, in a single call.
 */
#include "player/player_components.h"

#include "common/controllers.h"
#include "player/fuzzlet_animation.h"
#include "player/fuzzlet_sprite_controller.h"
#include "player/grid_information.h"
#include "player/mouse_click_bomb.h"
#include "player/mouse_controller.h"
#include "player/physics_object.h"
#include "player/player_controller.h"
#include "player/player_outfit_only.h"
#include "player/player_platformer_controller.h"
#include "player/prototype_objects.h"
#include "player/sonic_attack.h"
#include "player/touch_input.h"
#include "player/touch_input_tutorial.h"

namespace fk {
// The list is kept by hand: nothing here finds component types by itself, so a new class needs its
// own line as well as its FK_COMPONENT. PhysicsObject is entered in its own right too; placed
// bare, it has an empty ComputeVelocity and simply falls under gravity until something stops it.
void RegisterPlayerComponents() {
  eng::RegisterComponent<Controllers>();
  eng::RegisterComponent<PlayerController>();
  eng::RegisterComponent<SonicAttack>();
  eng::RegisterComponent<FuzzletAnimation>();
  eng::RegisterComponent<FuzzletSpriteController>();
  eng::RegisterComponent<TouchInput>();
  eng::RegisterComponent<TouchInputTutorial>();
  eng::RegisterComponent<PlayerOutfitOnly>();
  eng::RegisterComponent<PhysicsObject>();
  eng::RegisterComponent<PlayerPlatformerController>();
  eng::RegisterComponent<Ball>();
  eng::RegisterComponent<GameEnd>();
  eng::RegisterComponent<Arrow>();
  eng::RegisterComponent<ArrowBounce>();
  eng::RegisterComponent<Movement>();
  eng::RegisterComponent<TempMoveButton>();
  eng::RegisterComponent<PurchaseItem>();
  eng::RegisterComponent<MouseController>();
  eng::RegisterComponent<MouseClickBomb>();
  eng::RegisterComponent<GridInformation>();
}
}  // namespace fk
