#pragma once

#include <functional>
#include <string>

#include "command/pool_location.h"
#include "pool/file_system.h"

namespace scorvane::command {

// Runs a change of a pool's files the way every writing subcommand does: finds the pool, works in
// its folder through the real file system, and turns a refusal into the command's failure: a week
// operation's ("OFFICE: ...") and the pool's lock held by another program ("OFFICE is open in
// another program; nothing was changed"). The change takes the pool's lock itself, or calls what
// takes it.
void ChangePool(const PoolLocation& location,
                const std::function<void(FileSystem& files, const std::string& poolName)>& change);

}  // namespace scorvane::command
