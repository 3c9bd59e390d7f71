/*
 * Makes the component types of the play scenes known to the engine in one call, which keeps no
 * state of its own. Each type is passed as a template argument, so the includes and the
 * registrations change together: a new component that scene data should name needs both its header
 * and its own line in the function. The call has to come before the loading of scene data that
 * names one of these types.
 */
#include "play/play_components.h"

#include "play/camera_controller.h"
#include "play/camera_controller_vertical.h"
#include "play/camera_shake.h"
#include "play/correct_camera_for_ios.h"
#include "play/my_audio_listener.h"
#include "play/post_process_mobile.h"
#include "play/music_ramp_up.h"
#include "play/exit_level.h"
#include "play/game_controller.h"
#include "play/in_game_menu.h"
#include "play/in_game_menu_xbox.h"
#include "play/level_manager.h"
#include "play/message_object_bonus_room.h"
#include "play/send_general_message.h"
#include "play/show_exit.h"
#include "play/show_general_message.h"
#include "play/spaceship_explosion_group.h"
#include "play/tile_mask_controller.h"
#include "play/tutorial_level.h"
#include "play/tutorial_next_section.h"

namespace fk {
void RegisterPlayComponents() {
  eng::RegisterComponent<GameController>();
  eng::RegisterComponent<SpaceshipExplosionGroup>();
  eng::RegisterComponent<LevelManager>();
  eng::RegisterComponent<ExitLevel>();
  eng::RegisterComponent<ShowExit>();
  eng::RegisterComponent<TileMaskController>();
  eng::RegisterComponent<ShowGeneralMessage>();
  eng::RegisterComponent<SendGeneralMessage>();
  eng::RegisterComponent<MessageObjectBonusRoom>();
  eng::RegisterComponent<InGameMenu>();
  eng::RegisterComponent<InGameMenuXbox>();
  eng::RegisterComponent<Camera_Controller>();
  eng::RegisterComponent<Camera_Controller_Vertical>();
  eng::RegisterComponent<CameraShake>();
  eng::RegisterComponent<CorrectCameraFor_iOS>();
  eng::RegisterComponent<MyAudioListener>();
  eng::RegisterComponent<PostProcessMobile>();
  eng::RegisterComponent<musicRampUp>();
  eng::RegisterComponent<TutorialLevel>();
  eng::RegisterComponent<TutorialNextSection>();
  // Declared beside TutorialNextSection in tutorial_next_section.h, so no include bears its name.
  eng::RegisterComponent<TutorialEnd>();
  eng::RegisterComponent<SpaceshipExplosionGroup>();
}
}  // namespace fk
