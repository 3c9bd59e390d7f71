/*
 * Hands the framework's concrete component classes to the engine's registration, one call per
 * class.
 */
#include "platform/platformer/platformer_components.h"

#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/input_hub.h"
#include "platform/platformer/jump_ability.h"
#include "platform/platformer/jump_touch.h"
#include "platform/platformer/walk_ability.h"
#include "platform/platformer/wall_cling_ability.h"
#include "platform/platformer/wall_jump_ability.h"

namespace eng {

void RegisterPlatformerComponents() {
  // CharacterAbility has no call here because it is abstract: StepOrder is pure virtual, so only
  // the abilities derived from it can be created.
  RegisterComponent<BodyController>();
  RegisterComponent<CharacterCore>();
  RegisterComponent<WalkAbility>();
  RegisterComponent<JumpAbility>();
  RegisterComponent<WallClingAbility>();
  RegisterComponent<WallJumpAbility>();
  RegisterComponent<InputHub>();
  RegisterComponent<JumpTouch>();
}

}  // namespace eng
