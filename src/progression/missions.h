#pragma once
// The side missions: twenty missions of three tasks each, one current at a time. All state
// lives in the preferences store ("currentMission", "taskType1".., "taskQuantity1"..,
// "task1Progress"..), read and written at each call, so every Missions in a scene sees the same.
// A negative quantity marks a task to be done within one game; its goal is the absolute value.

#include <string>

#include "common/mission_task_type.h"
#include "platform/core/engine.h"

namespace fk {

class Missions : public eng::Component {
  FK_COMPONENT(Missions)

 public:
  // Operations others call.
  // x: a MissionTaskType code, y: the amount; both truncated to whole numbers.
  void SubmitMissionItem(eng::Vector2 newItem);
  void SubmitMissionItem(MissionTaskType type, int amount);
  // Sets the progress of every in-one-game task of the current mission back to 0.
  void ResetInOneGameProgress();
  // 0 to 3.
  int CompletedTasks() const;
  // Two lines: the task and "p of q completed."; empty for a task number other than 1 to 3.
  std::string ReturnMissionTask(int newTaskNumber) const;
  // Stores the current mission's tasks (mission 1 to 20; any other number keeps the stored ones).
  void SetUpCurrentMission() const;

  void OnStart() override;

  static constexpr int kMissionCount = 20;

 private:
  void AddToTask(int task, int amount) const;
  void CheckMission() const;
};

}  // namespace fk
