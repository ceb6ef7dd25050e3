#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>

#include "command/pool_location.h"
#include "pool/file_system.h"

namespace scorvane::command {

// Runs a change of a pool's files the way every writing subcommand does: finds the pool and works
// in its folder through the real file system. The change is one call of a week operation, which
// takes the pool's lock itself; its refusals (Refusal, and PoolInUse while another program has
// the pool open) reach the command line as they are. A pool's file that does not load is refused
// naming the file in its folder and what to do about it (DamagedPoolFile).
void ChangePool(const PoolLocation& location,
                const std::function<void(FileSystem& files, const std::string& poolName)>& change);
// The same for a subcommand that only reads the pool: it gets the reading half of the folder's
// files.
void ReadPool(const PoolLocation& location,
              const std::function<void(FileReader& files, const std::string& poolName)>& read);

// The GAME word of a change: a game's number, one or two digits. CLI::ValidationError otherwise.
int GameNumber(const std::string& word);

// Adds --reason TEXT to a writing subcommand: the operator's reason for the change, kept on its
// line of the pool's journal (at most kMaxReasonBytes).
void AddReasonOption(CLI::App& subcommand, std::string& reason);

}  // namespace scorvane::command
