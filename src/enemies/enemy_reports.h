#pragma once
// What a defeated enemy reports: the kill to its segment's LevelManager (which counts it for the
// bonus portal) and mission items to the play scene's side missions, through the segment's
// GameController. Every step may be missing (editor levels have no level manager): then
// nothing is reported.

#include "common/mission_task_type.h"
#include "platform/core/handle.h"

namespace fk {

class LevelManager;
class GameController;

void ReportEnemyDefeated(const eng::Ref<LevelManager>& lm);
void SubmitMissionItem(const eng::Ref<LevelManager>& lm, MissionTaskType type, int amount);
// The segment's controller, or the scene's "gameController" when the segment has none yet.
GameController* ControllerOf(const eng::Ref<LevelManager>& lm);

}  // namespace fk
