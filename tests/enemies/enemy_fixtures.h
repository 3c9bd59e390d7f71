#pragma once
// A segment's LevelManager and a GameController with side missions, for enemies that report
// kills and mission items. Both objects stay inactive: the enemies call them directly.

#include "common/stored_keys.h"
#include "enemy_world.h"
#include "play/game_controller.h"
#include "play/level_manager.h"
#include "progression/missions.h"

namespace fktest {

struct SegmentReports {
  explicit SegmentReports(EnemyWorld& world) {
    eng::SceneObject* controllerObject = world.Make("gameController");
    controllerObject->SetActive(false);
    gc = controllerObject->AddComponent<fk::GameController>();
    missions = controllerObject->AddComponent<fk::Missions>();
    gc->missionsScript = missions;
    eng::SceneObject* segment = world.Make("section001_LC");
    segment->SetActive(false);
    lm = segment->AddComponent<fk::LevelManager>();
    lm->gc = gc;
  }
  // Makes task 1 of the current mission count `type`, five to go.
  void TaskOf(fk::MissionTaskType type) {
    fk::Write(fk::keys::kTaskType[0], static_cast<int>(type));
    fk::Write(fk::keys::kTaskQuantity[0], 5);
    fk::Write(fk::keys::kTaskProgress[0], 0);
  }
  int Progress() const { return fk::Read(fk::keys::kTaskProgress[0]); }

  fk::GameController* gc = nullptr;
  fk::Missions* missions = nullptr;
  fk::LevelManager* lm = nullptr;
};

}  // namespace fktest
