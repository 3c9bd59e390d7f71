/*
 * Turns a pending request or jump press into one launch off the wall. WallJumpNow only records the
 * request; BeforeMove consumes it and, while the mode is WallClinging, ends the cling and sets
 * velocity, facing, walk lock and mode.
 */
#include "platform/platformer/wall_jump_ability.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/platformer/character_core.h"
#include "platform/platformer/jump_ability.h"
#include "platform/platformer/wall_cling_ability.h"

namespace eng {

namespace {
// ---- feel ----
constexpr float kWallJumpPush = 9.0f;    // units/s away from the wall
constexpr float kWallJumpHeight = 2.8f;  // units above where it leaves the wall
constexpr int kWallJumpLockSteps = 10;   // walking is held off this long after the push

// Launch speed that gravity brings to zero at the chosen height, from v² = 2gh.
const float kWallJumpSpeed = std::sqrt(2.0f * CharacterCore::kRiseGravity * kWallJumpHeight);
}  // namespace

void WallJumpAbility::Describe(ClassBuilder<WallJumpAbility>& c) {
  c.Field("doWallJumpNow", &WallJumpAbility::doWallJumpNow)
      .Field("wallJumpThisFrame", &WallJumpAbility::wallJumpThisFrame)
      .Method("WallJumpNow", &WallJumpAbility::WallJumpNow);
}

void WallJumpAbility::WallJumpNow() {
  doWallJumpNow = true;
  wallJumpThisFrame = true;
  requestFrame_ = Engine::Current().FrameCount();
}

void WallJumpAbility::OnFrame() {
  // The flag lasts through the frame of the request and drops in the first OnFrame of a later one.
  if (wallJumpThisFrame && requestFrame_ < Engine::Current().FrameCount()) wallJumpThisFrame = false;
}

void WallJumpAbility::BeforeMove(CharacterCore& core) {
  JumpAbility* jump = core.Ability<JumpAbility>();
  const bool pressed = doWallJumpNow || (jump != nullptr && jump->JumpRequested());
  // Cleared before the mode check, so a request made away from a wall is not kept for later.
  doWallJumpNow = false;
  if (!pressed || core.movementMode != MovementMode::WallClinging) return;

  WallClingAbility* cling = core.Ability<WallClingAbility>();
  // Read before Release, which zeroes the side. With the wall on the right (+1), velocity.x
  // becomes -9 and facing -1.
  int wall = cling != nullptr ? cling->WallSide() : 0;
  if (wall == 0) wall = -core.facing;
  if (cling != nullptr) cling->Release();
  core.velocity.x = static_cast<float>(-wall) * kWallJumpPush;
  core.SetRiseSpeed(kWallJumpSpeed);
  core.facing = -wall;
  core.LockHorizontal(kWallJumpLockSteps);
  core.ClaimMode(MovementMode::WallJumping);
  if (jump != nullptr) jump->UseJump();
}

}  // namespace eng
