#pragma once
// The character's movement modes. The numbers are part of the contract: game code and stored
// animation tables compare them as ints.

namespace eng {

enum class MovementMode : int {
  None = 0,
  Idle = 1,
  Walking = 2,
  Falling = 3,
  WallClinging = 9,
  Jumping = 14,
  WallJumping = 17,
};

}  // namespace eng
