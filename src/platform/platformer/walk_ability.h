#pragma once
// Walking by the input hub's moveInput x: speeds up to the walk speed, turns and stops in a
// fixed number of physics steps, with less grip in the air. Disabled, the character stops on
// the ground (the core's friction) and drifts in the air.

#include "platform/platformer/character_ability.h"

namespace eng {

class WalkAbility : public CharacterAbility {
  FK_COMPONENT(WalkAbility)
 public:
  int StepOrder() const override { return 30; }
  void BeforeMove(CharacterCore& core) override;

  WalkAbility() = default;
  WalkAbility(const WalkAbility& other) : CharacterAbility(other) {}
};

}  // namespace eng
