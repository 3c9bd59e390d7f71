#include "player/player_components.h"

#include "player/controllers.h"

namespace fk {
void RegisterPlayerComponents() { eng::RegisterComponent<Controllers>(); }
}  // namespace fk
