#include "menus/menus_components.h"

#include "menus/missions.h"

namespace fk {
void RegisterMenusComponents() { eng::RegisterComponent<Missions>(); }
}  // namespace fk
