#pragma once
// The base of the character's abilities. The character core runs the enabled abilities of its
// object in a fixed order every physics step: each states its intent before the body moves
// (velocity, a mode it claims) and reads what the move found afterwards.

#include "platform/core/component.h"

namespace eng {

class CharacterCore;

class CharacterAbility : public Component {
 public:
  // Lower runs first: jump 10, wall jump 20, walk 30, wall cling 40.
  virtual int StepOrder() const = 0;
  virtual void BeforeMove(CharacterCore& core) {}
  virtual void AfterMove(CharacterCore& core) {}

 protected:
  CharacterAbility() = default;
  CharacterAbility(const CharacterAbility& other) : Component(other) {}
};

}  // namespace eng
