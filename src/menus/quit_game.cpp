/*
 * Asks the system services to quit when any collider enters the trigger.
 */
#include "menus/quit_game.h"

#include "platform/system/system_services.h"

namespace fk {

void QuitGame::Describe(eng::ClassBuilder<QuitGame>&) {}

void QuitGame::OnTriggerEnter(eng::Collider&) { eng::SystemServices::Current().Quit(); }

}  // namespace fk
