#pragma once

namespace fk {

// Registers the hazards, level objects, rewards and effects with the engine's class registry.
void RegisterLevelObjectsComponents();

}  // namespace fk
