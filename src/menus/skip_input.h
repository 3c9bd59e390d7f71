#pragma once
// The skip and continue input of the story scenes.

namespace fk {

class Controllers;

// Any key or button held, or the gamepad input of jump, menu, shields or sonic attack.
bool SkipInputGiven(const Controllers* controllers);
// Jump pressed: its key went down this frame, or its gamepad input fired.
bool JumpPressed(const Controllers* controllers);

}  // namespace fk
