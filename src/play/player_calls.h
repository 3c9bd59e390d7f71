#pragma once
// Calls an operation of the player's controller by name on the player's own components, shown
// or hidden (a message would not reach a hidden player). A player without that operation is
// skipped; one that takes another argument is logged.

#include "platform/core/engine.h"

namespace fk {

void CallOnPlayer(eng::SceneObject* player, eng::Name method, const eng::Arg& arg = {});

}  // namespace fk
