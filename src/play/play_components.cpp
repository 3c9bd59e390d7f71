#include "play/play_components.h"

#include "play/game_controller.h"

namespace fk {
void RegisterPlayComponents() { eng::RegisterComponent<GameController>(); }
}  // namespace fk
