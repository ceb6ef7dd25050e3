#pragma once

#include <ostream>
#include <string>

#include "pool/file_system.h"

namespace scorvane::chances {

struct ChancesCommandLine {
  std::string poolName;
  std::string folder = ".";  // for messages; the pool's files are read through the FileSystem
  bool withTies = false;
  bool csv = false;
};

// Reads the pool through the folder's files and writes the table (or the CSV) on out; problems
// go to err. Returns the command's exit status: 0, or 1 when the pool could not be read.
int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err);

}  // namespace scorvane::chances
