#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pool/file_system.h"

namespace scorvane::chances {

struct ChancesCommandLine {
  std::string poolName;  // empty: the one pool of the folder
  std::string folder = ".";
  bool withTies = false;
  bool csv = false;
  bool help = false;
};

std::string ChancesUsage();

// Reads the arguments (without the program's own name); nothing, with the reason in error, when
// they are not understood.
std::optional<ChancesCommandLine> ParseChancesCommandLine(const std::vector<std::string>& arguments,
                                                          std::string& error);

// The pool of a folder whose file names are given: the name before ".CUR" when exactly one such
// file is there; nothing, with the reason in error, otherwise.
std::optional<std::string> PoolNameAmong(const std::vector<std::string>& fileNames,
                                         std::string& error);

// Reads the pool through the folder's files and writes the table (or the CSV) on out; problems
// go to err. Returns the command's exit status: 0, or 1 when the pool could not be read.
int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err);

}  // namespace scorvane::chances
