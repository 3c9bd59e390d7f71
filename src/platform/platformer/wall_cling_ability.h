#pragma once
// Clinging to a wall: in the air, falling, against a wall and pushing towards it, the
// character holds on in mode WallClinging and slides down slowly. Letting go of the stick (or
// pushing away) keeps the hold for a few steps, so that a wall jump aimed away from the wall
// still leaves from it.

#include "platform/platformer/character_ability.h"

namespace eng {

class WallClingAbility : public CharacterAbility {
  FK_COMPONENT(WallClingAbility)
 public:
  // -1 wall on the left, +1 on the right, 0 not clinging.
  int WallSide() const { return clinging_ ? wallSide_ : 0; }
  void Release();

  int StepOrder() const override { return 40; }
  void BeforeMove(CharacterCore& core) override;
  void OnDisable() override { Release(); }

  WallClingAbility() = default;
  WallClingAbility(const WallClingAbility& other) : CharacterAbility(other) {}

 private:
  bool clinging_ = false;
  int wallSide_ = 0;
  int stickSteps_ = 0;
};

}  // namespace eng
