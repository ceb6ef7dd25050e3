#pragma once

#include "command/pool_command.h"
#include "setup/setup_command.h"

namespace scorvane::command {

// Creates the pool that line describes from its two spreadsheet files, telling what was written
// on out and each warning on err, and with line.start starts the module on it: create, and demo
// with the sample pool. Throws Refusal when nothing was written.
int CreatePool(const setup::SetupCommandLine& line, CommandEnvironment& environment);

}  // namespace scorvane::command
