#include "platform/platformer/walk_ability.h"

#include <cmath>

#include "platform/platformer/character_core.h"

namespace eng {

namespace {
// ---- feel (speeds in units/s; times in physics steps) ----
constexpr float kWalkSpeed = 7.5f;
constexpr int kGroundAccelSteps = 6;  // from standing to full speed
constexpr int kGroundStopSteps = 4;   // from full speed to standing, input released
constexpr int kGroundTurnSteps = 3;   // from full speed one way to standing, pushing the other way
constexpr int kAirAccelSteps = 10;
constexpr int kAirStopSteps = 15;
constexpr float kDeadZone = 0.1f;     // smaller stick values are no input

constexpr float PerStep(int steps) { return kWalkSpeed / static_cast<float>(steps); }
}  // namespace

void WalkAbility::Describe(ClassBuilder<WalkAbility>& c) {}

void WalkAbility::BeforeMove(CharacterCore& core) {
  core.DriveHorizontal();
  if (core.HorizontalLocked()) return;
  float x = core.MoveX();
  if (std::fabs(x) < kDeadZone) x = 0;
  const bool grounded = core.Grounded();
  const float vx = core.velocity.x;
  float change;
  if (x == 0) {
    change = PerStep(grounded ? kGroundStopSteps : kAirStopSteps);
  } else if (vx != 0 && (vx > 0) != (x > 0)) {
    change = grounded ? PerStep(kGroundTurnSteps) : PerStep(kAirAccelSteps);
  } else {
    change = PerStep(grounded ? kGroundAccelSteps : kAirAccelSteps);
  }
  core.velocity.x = math::MoveTowards(vx, x * kWalkSpeed, change);
  if (x != 0) {
    core.facing = x > 0 ? 1 : -1;
    core.SetWalkIntent();
  }
}

}  // namespace eng
