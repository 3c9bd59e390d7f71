#pragma once
// The wall jump: from WallClinging a jump press (StartJump or the hub's jump Down, through the
// jump ability) or WallJumpNow pushes the character up and away from the wall in mode
// WallJumping, spending one jump. Walking is held off for a few steps so the push carries.
//
// WallJumpNow sets doWallJumpNow and wallJumpThisFrame; the next input pass (the next physics
// step) performs the wall jump when the character is WallClinging, and clears the request
// either way.

#include <cstdint>

#include "platform/platformer/character_ability.h"

namespace eng {

class WallJumpAbility : public CharacterAbility {
  FK_COMPONENT(WallJumpAbility)
 public:
  // ---- fields as the scene sets them ----
  bool doWallJumpNow = false;
  bool wallJumpThisFrame = false;  // a wall jump was asked for in this frame

  // ---- operations ----
  void WallJumpNow();

  int StepOrder() const override { return 20; }
  void BeforeMove(CharacterCore& core) override;
  void OnFrame() override;

  WallJumpAbility() = default;
  WallJumpAbility(const WallJumpAbility& other) : CharacterAbility(other) {}

 private:
  int64_t requestFrame_ = -1;
};

}  // namespace eng
