#pragma once
// The play scene's gamepad test of one binding index, shared by the level-play controller and
// the pause menu: a button in the frame it went down, or an axis in the frame it passed a
// quarter. Looser than Controllers::Joystick, whose axes must pass half way.

#include "common/controllers.h"

namespace fk {

bool PadBindingFires(const GamepadTables* tables, int theInput);

}  // namespace fk
