/*
 * Follows a defeated enemy's LevelManager reference at the moment of each report, testing every
 * link before use. Kills stop at the manager, while mission items go on through ControllerOf.
 */
#include "enemies/enemy_reports.h"

#include "common/object_names.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "play/game_controller.h"
#include "play/level_manager.h"

namespace fk {

void ReportEnemyDefeated(const eng::Ref<LevelManager>& lm) {
  if (LevelManager* manager = lm.Get()) manager->GotEnemy();
}

GameController* ControllerOf(const eng::Ref<LevelManager>& lm) {
  LevelManager* manager = lm.Get();
  if (manager == nullptr) return nullptr;
  // The manager's own controller wins. One found by name is not stored in gc, so the search
  // repeats until gc is filled.
  if (GameController* controller = manager->gc.Get()) return controller;
  eng::SceneObject* object = eng::Find(names::kGameController);
  return object ? object->GetComponent<GameController>() : nullptr;
}

void SubmitMissionItem(const eng::Ref<LevelManager>& lm, MissionTaskType type, int amount) {
  if (GameController* controller = ControllerOf(lm)) controller->SubmitMissionItem(type, amount);
}

}  // namespace fk
