#pragma once

#include <string>

#include "base/colours.h"
#include "command/pool_command.h"
#include "pool/file_system.h"

namespace scorvane::command {

// The colours a pool opens in when its .CUR record keeps none (a pool made by another program).
inline constexpr Colours kDefaultPoolColours{14, 1, 1};

// Makes a pool of the current directory ready for the module: completes a store that a crash cut
// short (as the module's start-up would), reads the pool's files through the module's own
// loaders, and writes TRANSFER with the pool's name and the colours kept in its .CUR record.
// Returns the colours. Throws Refusal naming the file and what is wrong with it when the
// pool would not load; TRANSFER is then not written. The caller holds the pool's lock.
Colours PrepareOpen(FileSystem& files, const std::string& poolName);

// Prepares the pool of the current directory under the pool's lock and starts the module on it
// (in place of this process, in the real command). A pool open in another program is refused
// (Refusal) and nothing is written. Returns the status when the module could not be
// started.
int StartModuleOnPool(FileSystem& files, const std::string& poolName, const std::string& module,
                      CommandEnvironment& environment);

}  // namespace scorvane::command
