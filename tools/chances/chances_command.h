#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "pool/file_system.h"

namespace scorvane::chances {

struct ChancesCommandLine {
  std::string poolName;
  std::string folder = ".";  // for messages; the pool's files are read through the FileSystem
  bool withTies = false;
  bool csv = false;
  int jobs = 0;  // threads; 0: as many as the cores this process may use
  // The bytes of the odds file (see chances_odds.h) and its name for messages; without them
  // every outcome is equally likely.
  std::optional<std::string> oddsCsv{};
  std::string oddsName{};
  // A progress bar on err for a run expected to take more than a second (err a terminal).
  bool progressBar = false;
};

// Reads the pool through the folder's files and writes the table (or the CSV) on out; problems
// go to err. Returns the command's exit status: 0, or 1 when the pool or the odds could not be
// read.
int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err);

// The progress bar's line: a bar of 20, the percentage done and the time left, estimated from the
// time taken so far: "[##########..........]  50%  about 3 s left".
std::string ProgressLine(double done, double secondsTaken);

}  // namespace scorvane::chances
