/*
 * Turns a trigger entry into the end of a level: the manager is told first, then the follow camera
 * is switched off and the player is sent the exit's x.
 */
#include "play/exit_level.h"

#include "play/camera_controller.h"
#include "play/game_controller.h"
#include "play/player_calls.h"

namespace fk {

namespace {
const eng::Name kExitLevel("ExitLevel");
}  // namespace

void ExitLevel::Describe(eng::ClassBuilder<ExitLevel>& c) {
  c.Field("lm", &ExitLevel::lm).Field("bossLevel", &ExitLevel::bossLevel);
}

void ExitLevel::OnTriggerEnter(eng::Collider&) {
  LevelManager* manager = lm.Get();
  if (manager == nullptr) return;
  if (bossLevel) manager->ShowExit();
  manager->ExitLevel();
  // The manager has already been told by now, so a missing controller costs only the camera stop
  // and the walk.
  GameController* controller = manager->gc.Get();
  if (controller == nullptr) return;
  if (Camera_Controller* camera = controller->cameraScript.Get()) camera->SetEnabled(false);
  // The player walks off through the exit towards the trigger's x.
  CallOnPlayer(controller->playerObject.Get(), kExitLevel, GetTransform().Position().x);
}

}  // namespace fk
