#pragma once

#include <functional>
#include <optional>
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
  std::string modulePath;  // empty: the module found beside this command or on PATH
  std::string reason;      // the operator's, for the pool's journal
};

// Today's date as the pool's date: "SEP 14 2025".
std::string TodayAsPoolDate();

// Validates the two files' contents and writes the pool into the folder's files. Each warning
// (a name the module's files hold spelt otherwise, two participants of one name) goes to warn
// before anything is written. Returns what it did in a line: "Pool OFFICE: 4 teams (2 games), 2
// participants; wrote OFFICE.DAT, OFFICE.CUR, OFFICE.NAM (the names as given) and TRANSFER in
// run.". When nothing was written, throws a Refusal listing every problem (a file, row and column
// each), or saying why the folder was not written.
std::string RunSetup(const SetupCommandLine& line, const std::string& teamsCsv,
                     const std::string& picksCsv, FileSystem& folder,
                     const std::function<void(const std::string& warning)>& warn);

}  // namespace scorvane::setup
