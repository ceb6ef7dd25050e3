#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "setup/pool_setup.h"

namespace scorvane::setup {

struct SetupCommandLine {
  SetupOptions options;
  std::string teamsPath;
  std::string picksPath;
  std::string folder = ".";
  bool overwrite = false;
  bool start = false;      // start the module in the folder afterwards
  std::string modulePath;  // empty: the module beside this command
};

// Today's date as the pool's date: "SEP 14 2025".
std::string TodayAsPoolDate();

// Validates the two files' contents and writes the pool into the folder's files; tells what it did
// on out and every problem on err. Returns the command's exit status: 0 when the pool was written,
// 1 when nothing was written.
int RunSetup(const SetupCommandLine& line, const std::string& teamsCsv, const std::string& picksCsv,
             FileSystem& folder, std::ostream& out, std::ostream& err);

}  // namespace scorvane::setup
