/*
 * Runs a mission of three parallel tasks whose type, quantity and progress live in stored keys.
 * SetUpCurrentMission copies a table row into those keys, and SubmitMissionItem adds an amount to
 * each task of the matching type. Every addition ends in CheckMission, which moves on to the next
 * mission once all three goals are met. A quantity's sign marks the one-game tasks, so goals and
 * texts use its magnitude.
 */
#include "progression/missions.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "common/stored_keys.h"
#include "platform/core/log.h"

namespace fk {

namespace {

// type is an index into kTaskWords: {1, -1500} reads "Collect 1500 gems (in one game)".
struct Task {
  int type;
  int quantity;  // negative: within one game
};

// (type, quantity) of tasks 1 to 3 of missions 1 to 20.
constexpr std::array<std::array<Task, 3>, Missions::kMissionCount> kMissionTable{{
    {{{0, 30}, {1, 200}, {6, 10}}},
    {{{0, -30}, {4, 1}, {5, 1}}},
    {{{16, 5000}, {7, 20}, {10, 5}}},
    {{{2, 500}, {8, 10}, {11, 5}}},
    {{{1, -1500}, {5, 10}, {6, -30}}},
    {{{0, -150}, {16, 20000}, {7, 40}}},
    {{{1, 5000}, {10, 20}, {13, 10}}},
    {{{16, 30000}, {12, 30}, {8, 15}}},
    {{{0, 400}, {6, -50}, {13, -10}}},
    {{{5, 20}, {7, -30}, {12, 40}}},
    {{{2, 2500}, {8, -25}, {10, -40}}},
    {{{1, 3000}, {6, 100}, {12, 50}}},
    {{{16, 60000}, {0, 600}, {7, 60}}},
    {{{1, 5000}, {6, 200}, {13, 30}}},
    {{{14, 15}, {12, 60}, {10, 60}}},
    {{{16, 70000}, {15, 10}, {1, 7500}}},
    {{{0, 800}, {13, 40}, {1, 10000}}},
    {{{16, 80000}, {6, 300}, {11, 50}}},
    {{{0, 1000}, {7, 80}, {10, 80}}},
    {{{14, 30}, {1, 1500}, {16, 100000}}},
}};

struct TaskWords {
  const char* before;
  const char* after;
};
// The order is fixed by the type codes in kMissionTable. A larger kMissionTaskTypeCount without a
// new row here would leave null pointers, which ReturnMissionTask would then read.
constexpr std::array<TaskWords, kMissionTaskTypeCount> kTaskWords{{
    {"Collect ", " cans of QTC"},
    {"Collect ", " gems"},
    {"Spend ", " gems"},
    {"Buy ", " hearts"},
    {"Buy ", " shields"},
    {"Buy ", " sonic attacks"},
    {"Squish ", " Glommers"},
    {"Squish ", " sand worms"},
    {"Use ", " shields"},
    {"Use ", " sonic attacks"},
    {"Use sonic attack on ", " Glommers"},
    {"Use sonic attack on ", " sand worms"},
    {"Feed ", " apes to plant traps"},
    {"Use sonic attack on ", " apes"},
    {"Catch ", " space cats with electricity"},
    {"Use sonic attack on ", " space cats"},
    {"Collect ", " points"},
}};

// |value| without the overflow of INT_MIN.
int64_t Magnitude(int value) { return std::llabs(static_cast<long long>(value)); }

// Truncation towards zero; a value that is not a number or lies outside int gives nothing.
bool ToWholeNumber(float value, int& out) {
  if (!std::isfinite(value)) return false;
  // The range is checked in double because a float cannot hold the largest int exactly, and before
  // the cast because converting an out-of-range value is undefined. On failure, out stays
  // untouched.
  const double t = std::trunc(static_cast<double>(value));
  if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(t);
  return true;
}

// The cap matters for one value only: the smallest int has magnitude 2147483648, one more than an
// int holds.
int Goal(int task) { return static_cast<int>(std::min<int64_t>(Magnitude(Read(keys::kTaskQuantity[task])),
                                                                std::numeric_limits<int>::max())); }

}  // namespace

void Missions::Describe(eng::ClassBuilder<Missions>& c) {
  // The cast picks the Vector2 overload, as the bare name would be ambiguous.
  c.Method("SubmitMissionItem", static_cast<void (Missions::*)(eng::Vector2)>(&Missions::SubmitMissionItem))
      .Method("ResetInOneGameProgress", &Missions::ResetInOneGameProgress);
}

void Missions::OnStart() { SetUpCurrentMission(); }

// Progress is left alone, so running this at every start keeps what the player has gathered.
void Missions::SetUpCurrentMission() const {
  const int mission = Read(keys::kCurrentMission);
  if (mission < 1 || mission > kMissionCount) return;  // all done: the last tasks stay
  const auto& row = kMissionTable[static_cast<size_t>(mission - 1)];
  for (size_t t = 0; t < 3; ++t) {
    Write(keys::kTaskType[t], row[t].type);
    Write(keys::kTaskQuantity[t], row[t].quantity);
  }
}

// x carries the type code and y the amount. Both are checked before any task changes, so a bad
// item has no partial effect.
void Missions::SubmitMissionItem(eng::Vector2 newItem) {
  int code = 0;
  int amount = 0;
  if (!ToWholeNumber(newItem.x, code) || !ToWholeNumber(newItem.y, amount)) {
    eng::Log::Warning("missions: ignored a mission item that is not a whole number");
    return;
  }
  for (int t = 0; t < 3; ++t) {
    // Read at its turn: a completion through an earlier task has already stored the next
    // mission's types, and the item then counts there.
    if (Read(keys::kTaskType[static_cast<size_t>(t)]) == code) AddToTask(t, amount);
  }
}

void Missions::SubmitMissionItem(MissionTaskType type, int amount) {
  // The amount travels as a float, which holds whole numbers exactly up to 16777216.
  SubmitMissionItem(eng::Vector2(static_cast<float>(static_cast<int>(type)), static_cast<float>(amount)));
}

void Missions::AddToTask(int task, int amount) const {
  const size_t t = static_cast<size_t>(task);
  const int goal = Goal(task);
  const int progress = Read(keys::kTaskProgress[t]);
  if (progress >= goal) return;  // a complete task takes nothing more
  // The sum is made in 64 bits so that it cannot overflow, then capped at the goal: progress 25
  // plus 10 towards 30 stores 30. CheckMission and CompletedTasks compare for equality and depend
  // on this cap.
  int64_t next = static_cast<int64_t>(progress) + amount;
  if (next > goal) next = goal;
  if (next < std::numeric_limits<int>::min()) next = std::numeric_limits<int>::min();
  Write(keys::kTaskProgress[t], static_cast<int>(next));
  CheckMission();
}

void Missions::CheckMission() const {
  for (size_t t = 0; t < 3; ++t) {
    if (Read(keys::kTaskProgress[t]) != Goal(static_cast<int>(t))) return;
  }
  // Progress is cleared before the new goals are stored, or the old amounts would count towards
  // them.
  for (size_t t = 0; t < 3; ++t) Write(keys::kTaskProgress[t], 0);
  const int mission = Read(keys::kCurrentMission);
  // The number goes on past the table. After mission 20 it becomes 21, which has no row, so the
  // same tasks stay and start again from 0.
  if (mission < std::numeric_limits<int>::max()) Write(keys::kCurrentMission, mission + 1);
  SetUpCurrentMission();
}

void Missions::ResetInOneGameProgress() {
  for (size_t t = 0; t < 3; ++t) {
    // In mission 2, with quantities -30, 1 and 1, only the cans go back to 0 and the two purchases
    // stay. A one-game task that is already full is cleared too while the mission is open.
    if (Read(keys::kTaskQuantity[t]) < 0) Write(keys::kTaskProgress[t], 0);
  }
}

int Missions::CompletedTasks() const {
  int done = 0;
  for (size_t t = 0; t < 3; ++t) {
    // A task with goal 0 and progress 0 also counts as done.
    if (Read(keys::kTaskProgress[t]) == Goal(static_cast<int>(t))) ++done;
  }
  return done;
}

std::string Missions::ReturnMissionTask(int newTaskNumber) const {
  // Task numbers start at 1 here, while the keys are indexed from 0. Any other number gives an
  // empty text.
  if (newTaskNumber < 1 || newTaskNumber > 3) return {};
  const size_t t = static_cast<size_t>(newTaskNumber - 1);
  const int type = Read(keys::kTaskType[t]);
  const int quantity = Read(keys::kTaskQuantity[t]);
  const int progress = Read(keys::kTaskProgress[t]);
  // The stored type is checked before it indexes the words; an unknown one leaves just the
  // numbers. Mission 2's first task at progress 12 reads "Collect 30 cans of QTC (in one game)",
  // then "12 of 30 completed." on the next line.
  const bool known = type >= 0 && type < kMissionTaskTypeCount;
  std::string text = known ? kTaskWords[static_cast<size_t>(type)].before : "";
  text += std::to_string(Magnitude(quantity));
  if (known) text += kTaskWords[static_cast<size_t>(type)].after;
  text += quantity < 0 ? " (in one game)\n" : ".\n";
  text += std::to_string(Magnitude(progress)) + " of " + std::to_string(Magnitude(quantity)) + " completed.";
  return text;
}

}  // namespace fk
