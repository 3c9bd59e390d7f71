#include "play/play_components.h"

#include "play/exit_level.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "play/message_object_bonus_room.h"
#include "play/send_general_message.h"
#include "play/show_exit.h"
#include "play/show_general_message.h"
#include "play/tile_mask_controller.h"

namespace fk {
void RegisterPlayComponents() {
  eng::RegisterComponent<GameController>();
  eng::RegisterComponent<LevelManager>();
  eng::RegisterComponent<ExitLevel>();
  eng::RegisterComponent<ShowExit>();
  eng::RegisterComponent<TileMaskController>();
  eng::RegisterComponent<ShowGeneralMessage>();
  eng::RegisterComponent<SendGeneralMessage>();
  eng::RegisterComponent<MessageObjectBonusRoom>();
}
}  // namespace fk
