#pragma once
// The play scene's gamepad test of one binding index, shared by the level-play controller and
// the pause menu: an axis past a quarter (held), or a button in the frame it went down. Looser
// than Controllers::Joystick, whose axes must pass half way.

#include "player/controllers.h"

namespace fk {

bool PadBindingFires(const GamepadTables* tables, int theInput);

}  // namespace fk
