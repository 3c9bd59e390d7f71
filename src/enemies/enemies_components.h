#pragma once

namespace fk {
// Registers every component of the enemies and their navigation.
void RegisterEnemiesComponents();
}  // namespace fk
