#pragma once
// A segment's bonus portal: its flash pops each time it is switched on; when the player enters
// it, it resets the segment's Apes and plant traps, hands its return cage to the game controller
// for the way back from the bonus room, and switches itself off.

#include "platform/core/engine.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fk {

class PortalController : public eng::Component {
 public:
  eng::Ref<GameController> gc;  // found by name when the portal first runs
  eng::Ref<LevelManager> lm;    // may be empty
  eng::ObjectRef flashLight;
  eng::ObjectRef returnCageObject, returnCageSmoke;
  eng::ObjectRef landingPlatform;
  eng::ObjectRef cageObject;

  void EnterPortal();

  void OnEnable() override;
  void OnStart() override;

  FK_COMPONENT(PortalController)
};

}  // namespace fk
