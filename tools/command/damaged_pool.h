#pragma once

#include <string>

#include "base/refusal.h"
#include "pool/pool_files.h"

namespace scorvane::command {

// The file as named from the current folder: "week1/OFFICE.STA", "OFFICE.STA" in ".".
std::string FileInFolder(const std::string& file, const std::string& folder);

// What the operator can do about a pool's file that does not load or disagrees with the others,
// said after the file: "scorvane-pool rebuild --dir week1 writes it again from OFFICE.RES" for
// the standings, a copy from before the damage or the pool made again for the files nothing else
// can write again.
std::string WhatToDoAbout(const std::string& file, const std::string& poolName,
                          const std::string& folder);

// A pool's file that does not load, as every subcommand tells it: the pool, the file in its
// folder, what is wrong with it and what to do ("OFFICE cannot be opened: week1/OFFICE.STA ends
// before its last record (error 62 at 1043: no field left at byte 126); scorvane-pool rebuild
// --dir week1 writes it again from OFFICE.RES").
Refusal DamagedPoolFile(const PoolFileError& failure, const std::string& poolName,
                        const std::string& folder);

}  // namespace scorvane::command
