/*
 * Checks how missions are set up, advanced, reset and described, using the integers kept in the
 * preferences store. Each of a mission's three tasks has a type, a quantity and a progress value
 * there, and a negative quantity marks a task to be done in one game. Tests usually call StartOn
 * to write the tasks, then SetProgress to place the counters, and then submit items or send
 * messages. Submissions raise the matching counter, and finishing the third task moves the mission
 * number on.
 */
#include "progression/missions.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "common/play_world.h"
#include "common/stored_keys.h"

namespace {

using fk::MissionTaskType;
namespace keys = fk::keys;

class MissionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::RegisterComponent<fk::Missions>();
    missions = world.engine.CreateObject("missions")->AddComponent<fk::Missions>();
  }
  // Stores mission `number` and sets it up, as a scene start does.
  void StartOn(int number) {
    // The number must be stored before the setup, which picks the tasks by it.
    world.Prefs().SetInt("currentMission", number);
    missions->SetUpCurrentMission();
  }
  // Writes the counters directly, so no goal is checked and no mission advances until the next
  // submission.
  void SetProgress(int a, int b, int c) {
    world.Prefs().SetInt("task1Progress", a);
    world.Prefs().SetInt("task2Progress", b);
    world.Prefs().SetInt("task3Progress", c);
  }
  std::array<int, 3> Progress() {
    return {world.Prefs().GetInt("task1Progress"), world.Prefs().GetInt("task2Progress"),
            world.Prefs().GetInt("task3Progress")};
  }

  fktest::PlayWorld world;
  fk::Missions* missions = nullptr;
};

TEST_F(MissionsTest, AnEmptyStoreStartsMissionOneWithItsTasks) {
  // StartOn is not called here; the component sets up its tasks by itself within the first frame.
  world.engine.RunFrame();
  // The fallback of -1 reveals a missing key, while fk::Read supplies the key's own default of 1.
  EXPECT_EQ(world.Prefs().GetInt("currentMission", -1), -1);  // read with its default, not written
  EXPECT_EQ(fk::Read(keys::kCurrentMission), 1);
  EXPECT_EQ(world.Prefs().GetInt("taskType1", -1), 0);
  EXPECT_EQ(world.Prefs().GetInt("taskQuantity1", -1), 30);
  EXPECT_EQ(world.Prefs().GetInt("taskType2", -1), 1);
  EXPECT_EQ(world.Prefs().GetInt("taskQuantity2", -1), 200);
  EXPECT_EQ(world.Prefs().GetInt("taskType3", -1), 6);
  EXPECT_EQ(world.Prefs().GetInt("taskQuantity3", -1), 10);
  EXPECT_EQ(missions->CompletedTasks(), 0);
}

struct Submission {
  int mission;
  std::array<int, 3> progressBefore;
  // x is the task type code and y the amount, both floats that are cut to integers: 0.9 becomes
  // code 0 and 2.7 becomes 2.
  eng::Vector2 item;
  std::array<int, 3> progressAfter;
  const char* what;
};

TEST_F(MissionsTest, SubmissionsAddToTheMatchingTasksUpToTheirGoal) {
  const Submission cases[] = {
      {1, {0, 195, 0}, {1, 10}, {0, 200, 0}, "a yellow gem at 195 of 200 stops at the goal"},
      {1, {0, 200, 3}, {1, 10}, {0, 200, 3}, "a complete task takes nothing more"},
      {1, {29, 0, 0}, {0, 1}, {30, 0, 0}, "the thirtieth can completes task 1"},
      {1, {0, 0, 0}, {6, 1}, {0, 0, 1}, "a squished Glommer counts on task 3"},
      {1, {0, 0, 0}, {7, 1}, {0, 0, 0}, "a code that no task has changes nothing"},
      {1, {0, 0, 0}, {0.9f, 1}, {1, 0, 0}, "the code is truncated towards zero"},
      {1, {0, 0, 0}, {1, 2.7f}, {0, 2, 0}, "the amount is truncated towards zero"},
      {2, {12, 0, 0}, {0, 1}, {13, 0, 0}, "an in-one-game task (0, -30) counts towards 30"},
      {2, {30, 0, 0}, {0, 1}, {30, 0, 0}, "and stops at 30"},
      {3, {0, 0, 0}, {16, 150}, {150, 0, 0}, "a score increase adds its points"},
      {5, {0, 0, 0}, {6, 1}, {0, 0, 1}, "mission 5's task 3 (6, -30)"},
      {1, {0, 0, 0}, {std::numeric_limits<float>::infinity(), 1}, {0, 0, 0}, "an item that is no number is ignored"},
      {1, {0, 0, 0}, {1, std::numeric_limits<float>::quiet_NaN()}, {0, 0, 0}, "nor is a NaN amount"},
      {1, {0, 0, 0}, {1, 3e9f}, {0, 0, 0}, "an amount past int is ignored"},
  };
  for (const Submission& c : cases) {
    // All cases share one store, so the mission and the counters are written anew for each.
    StartOn(c.mission);
    SetProgress(c.progressBefore[0], c.progressBefore[1], c.progressBefore[2]);
    missions->SubmitMissionItem(c.item);
    EXPECT_EQ(Progress(), c.progressAfter) << c.what;
    // No case finishes all three tasks, so the mission number must stay put even when one task
    // reaches its goal.
    EXPECT_EQ(fk::Read(keys::kCurrentMission), c.mission) << c.what;
  }
}

TEST_F(MissionsTest, CompletingTheLastTaskMovesToTheNextMission) {
  StartOn(2);  // (0, -30), (4, 1), (5, 1)
  SetProgress(30, 1, 0);
  // 30 meets the quantity of -30, so completion compares against the size of the number and not
  // its sign.
  EXPECT_EQ(missions->CompletedTasks(), 2);
  // This one call finishes the third task, stores the next number, clears the counters and writes
  // mission 3's tasks.
  missions->SubmitMissionItem(MissionTaskType::BuySonicAttacks, 1);
  EXPECT_EQ(fk::Read(keys::kCurrentMission), 3);
  EXPECT_EQ(Progress(), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(world.Prefs().GetInt("taskType1"), 16);
  EXPECT_EQ(world.Prefs().GetInt("taskQuantity1"), 5000);
  EXPECT_EQ(world.Prefs().GetInt("taskType3"), 10);
  EXPECT_EQ(missions->CompletedTasks(), 0);
}

TEST_F(MissionsTest, AfterTheLastMissionItsTasksStayAndKeepCounting) {
  StartOn(20);  // (14, 30), (1, 1500), (16, 100000)
  SetProgress(29, 1500, 100000);
  // The number goes on to 21 and the counters are cleared, but the tasks of mission 20 remain in
  // the store.
  missions->SubmitMissionItem(MissionTaskType::CatchSpaceCatsWithElectricity, 1);
  EXPECT_EQ(fk::Read(keys::kCurrentMission), 21);
  EXPECT_EQ(Progress(), (std::array<int, 3>{0, 0, 0}));
  missions->SetUpCurrentMission();  // a later scene start writes no tasks for mission 21
  EXPECT_EQ(world.Prefs().GetInt("taskType1"), 14);
  EXPECT_EQ(world.Prefs().GetInt("taskQuantity3"), 100000);
  // Gems are type 1, which is still the second task, so only the middle counter rises.
  missions->SubmitMissionItem(MissionTaskType::CollectGems, 10);
  EXPECT_EQ(Progress(), (std::array<int, 3>{0, 10, 0}));
  SetProgress(29, 1500, 100000);
  // Finishing the kept tasks again advances the number once more, with no upper stop at 21.
  missions->SubmitMissionItem(MissionTaskType::CatchSpaceCatsWithElectricity, 1);
  EXPECT_EQ(fk::Read(keys::kCurrentMission), 22);
}

TEST_F(MissionsTest, ResetInOneGameProgressClearsOnlyNegativeQuantityTasks) {
  StartOn(9);  // (0, 400), (6, -50), (13, -10)
  SetProgress(120, 20, 7);
  // The 400 of task 1 is positive, so its 120 is kept; -50 and -10 are negative, so 20 and 7 are
  // cleared.
  missions->ResetInOneGameProgress();
  EXPECT_EQ(Progress(), (std::array<int, 3>{120, 0, 0}));
  // The message form, as the lose menu and the pause menu send it.
  SetProgress(5, 6, 7);
  // The method is found by its name in a string, so renaming it would break such senders without a
  // compile error.
  missions->Object().SendMessage("ResetInOneGameProgress");
  EXPECT_EQ(Progress(), (std::array<int, 3>{5, 0, 0}));
  // The vector carries type 0 and amount 2, which takes task 1 from 5 to 7.
  missions->Object().SendMessage("SubmitMissionItem", eng::Vector2(0, 2));
  EXPECT_EQ(Progress(), (std::array<int, 3>{7, 0, 0}));
}

TEST_F(MissionsTest, TaskTexts) {
  StartOn(2);
  SetProgress(12, 0, 1);
  // The quantity is stored as -30; the text shows 30 and adds the one-game note.
  EXPECT_EQ(missions->ReturnMissionTask(1), "Collect 30 cans of QTC (in one game)\n12 of 30 completed.");
  EXPECT_EQ(missions->ReturnMissionTask(2), "Buy 1 shields.\n0 of 1 completed.");
  EXPECT_EQ(missions->ReturnMissionTask(3), "Buy 1 sonic attacks.\n1 of 1 completed.");
  // Tasks are numbered from 1 to 3, and a number outside that gives an empty text.
  EXPECT_EQ(missions->ReturnMissionTask(0), "");
  EXPECT_EQ(missions->ReturnMissionTask(4), "");
  StartOn(3);
  SetProgress(0, 0, 0);
  EXPECT_EQ(missions->ReturnMissionTask(1), "Collect 5000 points.\n0 of 5000 completed.");
  EXPECT_EQ(missions->ReturnMissionTask(3), "Use sonic attack on 5 Glommers.\n0 of 5 completed.");
  // A stored type outside the codes shows only the numbers.
  world.Prefs().SetInt("taskType2", 40);
  // Only the type was overwritten, so the quantity of 20 still comes from mission 3's second task.
  EXPECT_EQ(missions->ReturnMissionTask(2), "20.\n0 of 20 completed.");
}

}  // namespace
