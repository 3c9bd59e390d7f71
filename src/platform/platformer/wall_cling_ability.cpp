#include "platform/platformer/wall_cling_ability.h"

#include "platform/platformer/body_controller.h"
#include "platform/platformer/character_core.h"

namespace eng {

namespace {
// ---- feel ----
constexpr float kWallSlideSpeed = 3.0f;  // units/s, the fastest slide down a wall
constexpr int kWallStickSteps = 8;       // the hold lasts this long without pushing into the wall
constexpr float kClingInput = 0.3f;      // stick push that counts as towards the wall
constexpr float kWallReach = 0.05f;      // a wall this close counts as touched
}  // namespace

void WallClingAbility::Describe(ClassBuilder<WallClingAbility>& c) {}

void WallClingAbility::Release() {
  clinging_ = false;
  wallSide_ = 0;
  stickSteps_ = 0;
}

void WallClingAbility::BeforeMove(CharacterCore& core) {
  BodyController* body = core.Body();
  if (core.Grounded() || body == nullptr) {
    Release();
    return;
  }
  const float x = core.MoveX();
  const int push = x > kClingInput ? 1 : (x < -kClingInput ? -1 : 0);
  if (clinging_) {
    if (!body->TouchingWall(wallSide_, kWallReach)) {
      Release();
    } else if (push == wallSide_) {
      stickSteps_ = kWallStickSteps;
    } else if (--stickSteps_ <= 0) {
      Release();
    }
  } else if (push != 0 && core.RiseSpeed() <= 0 && body->TouchingWall(push, kWallReach)) {
    clinging_ = true;
    wallSide_ = push;
    stickSteps_ = kWallStickSteps;
  }
  if (!clinging_) return;
  core.CapFallSpeed(kWallSlideSpeed);
  core.ClaimMode(MovementMode::WallClinging);
  core.facing = -wallSide_;  // facing out, ready to jump away
  if (push != wallSide_) core.velocity.x = 0;
}

}  // namespace eng
