#pragma once
// Sets up the engine with every module and the game's components, then runs it.

#include "app/command_line.h"

namespace fk {

// Returns the process exit status: 0 on a normal end, non-zero when the game cannot start.
int RunGame(const Options& options);

}  // namespace fk
