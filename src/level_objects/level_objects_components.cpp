/*
 * Gathers the level object component classes in one function that passes each to the engine's
 * class registry. The includes supply the class definitions that the template calls name, and the
 * calls run straight down with no condition, no shared state and no result. Adding a component to
 * this group takes its header above, unless already included, and one line in the function.
 */
#include "level_objects/level_objects_components.h"

#include "level_objects/ai_generate_rewards.h"
#include "level_objects/ambient_decorations.h"
#include "level_objects/burst_effects.h"
#include "level_objects/bonus_room.h"
#include "level_objects/breakable_block.h"
#include "level_objects/collect_reward_item.h"
#include "level_objects/electricity.h"
#include "level_objects/electricity_controller.h"
#include "level_objects/falling_lava.h"
#include "level_objects/falling_object.h"
#include "level_objects/lava_drip.h"
#include "level_objects/lava_flow.h"
#include "level_objects/lava_surface.h"
#include "level_objects/lava_flow_segment.h"
#include "level_objects/plant_trap.h"
#include "level_objects/portal_controller.h"
#include "level_objects/space_door.h"
#include "level_objects/traps.h"
#include "level_objects/rising_lava.h"
#include "level_objects/tile_generators.h"
#include "level_objects/vines.h"
#include "level_objects/reward_controller.h"
#include "level_objects/reward_pool_controller.h"

namespace fk {

// The function has no guard against being run twice and reports nothing back to its caller. Each
// class is named explicitly, so a component that is left out of the list is not registered by this
// function even when its header is included.
void RegisterLevelObjectsComponents() {
  eng::RegisterComponent<RewardController>();
  eng::RegisterComponent<RewardPoolController>();
  eng::RegisterComponent<AIGenerateRewards>();
  eng::RegisterComponent<CollectRewardItem>();
  eng::RegisterComponent<LavaFlow>();
  eng::RegisterComponent<LavaFlowSegment>();
  eng::RegisterComponent<Electricity>();
  eng::RegisterComponent<ElectricityController>();
  eng::RegisterComponent<FallingLava>();
  eng::RegisterComponent<FallingObject>();
  eng::RegisterComponent<PlantTrap>();
  eng::RegisterComponent<Vines>();
  eng::RegisterComponent<LavaDrip>();
  eng::RegisterComponent<LavaDripContinuous>();
  // LavaSurface and LavaTiles share one header but are separate components, so each needs its own
  // call; registering one does not bring in the other.
  eng::RegisterComponent<LavaSurface>();
  eng::RegisterComponent<LavaTiles>();
  // RisingLava starts its own PrepareFlow through a delayed call by name, and that name is
  // published in the class's Describe.
  eng::RegisterComponent<RisingLava>();
  eng::RegisterComponent<LavaTileGenerator>();
  eng::RegisterComponent<LevelHighlightsGenerator>();
  eng::RegisterComponent<PortalController>();
  eng::RegisterComponent<BreakableBlock>();
  eng::RegisterComponent<TriggerTrapController>();
  eng::RegisterComponent<TrapTrigger>();
  eng::RegisterComponent<Platform>();
  eng::RegisterComponent<PlatformEdge>();
  // The door, its closer, the switch and the countdown are likewise registered one by one,
  // although they are implemented together and refer to each other.
  eng::RegisterComponent<SpaceDoor>();
  eng::RegisterComponent<SpaceDoorCloser>();
  eng::RegisterComponent<ComputerSwitch>();
  eng::RegisterComponent<ComputerCountdown>();
  eng::RegisterComponent<BonusRoom>();
  eng::RegisterComponent<BonusRoomBackgroundController>();
  eng::RegisterComponent<StartText>();
  eng::RegisterComponent<TextFlyIn>();
  eng::RegisterComponent<ParticlePlayer>();
  eng::RegisterComponent<BeamOutController>();
  eng::RegisterComponent<BeamUpLight>();
  eng::RegisterComponent<DamageSmoke>();
  eng::RegisterComponent<DeathSmoke>();
  eng::RegisterComponent<JungleAnimalsBG>();
  eng::RegisterComponent<LightFlicker>();
  eng::RegisterComponent<FlickerLight>();
  eng::RegisterComponent<BackgroundFlicker>();
  eng::RegisterComponent<TreeMover>();
  eng::RegisterComponent<TurnObject>();
  eng::RegisterComponent<RedLightSpinner>();
  eng::RegisterComponent<RotateY>();
  eng::RegisterComponent<Rotator>();
  eng::RegisterComponent<ScaleObject>();
  eng::RegisterComponent<ShadowFollow>();
  eng::RegisterComponent<Merchant>();
  eng::RegisterComponent<ObjectToggle>();
  eng::RegisterComponent<Brick>();
}

}  // namespace fk
