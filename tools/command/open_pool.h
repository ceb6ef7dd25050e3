#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "base/colours.h"
#include "command/pool_command.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

// The colours a pool opens in when its .CUR record keeps none (a pool made by another program).
inline constexpr Colours kDefaultPoolColours{14, 1, 1};

// Makes the pool of the folder ready for the module and starts the module on it, in the folder (in
// place of this process, in the real command): under the pool's lock, opens the pool through the
// one path (a store cut short completed or undone, as the module's start-up would; the files read
// through the module's own loaders), and writes TRANSFER with the pool's name and the colours kept
// in its .CUR record. A pool that would not load is refused (Refusal naming the file, what is
// wrong with it and what to do), and so is one open in another program; TRANSFER is then not
// written.
// Returns the status when the module could not be started.
// The folder's name is for the messages.
int StartModuleOnPool(PosixFileSystem& files, const std::string& poolName,
                      const std::string& folder, const std::string& module,
                      CommandEnvironment& environment);

// Adds --module PATH to a subcommand that starts the module: the module to start in place of the
// one found beside this command or on PATH.
void AddModuleOption(CLI::App& subcommand, std::string& modulePath);

// The module to start, as an absolute path (it starts in the pool's folder, and a path given is
// meant from where the command was started): the one given with --module, else the
// environment's default.
std::string ModuleToStart(const std::string& modulePath, const CommandEnvironment& environment);

}  // namespace scorvane::command
