#pragma once
// Makes every scene component of the game known, as the executable does before its first scene.

#include "editor/editor_components.h"
#include "enemies/enemies_components.h"
#include "level_objects/level_objects_components.h"
#include "menus/menus_components.h"
#include "play/play_components.h"
#include "player/player_components.h"

namespace fktest {

inline void RegisterGameComponents() {
  fk::RegisterPlayComponents();
  fk::RegisterPlayerComponents();
  fk::RegisterMenusComponents();
  fk::RegisterLevelObjectsComponents();
  fk::RegisterEnemiesComponents();
  fk::RegisterEditorComponents();
}

}  // namespace fktest
