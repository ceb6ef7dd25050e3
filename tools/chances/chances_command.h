#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "common/winners.h"
#include "pool/file_system.h"

namespace scorvane::chances {

struct ChancesCommandLine {
  std::string poolName;
  std::string folder = ".";  // for messages; the pool's files are read through the FileSystem
  bool withTies = false;
  bool csv = false;
  int jobs = 0;  // threads; 0: as many as the cores this process may use
  // How the tiebreaker's guesses count once every game has its result, as in export.
  common::TiebreakRule tiebreak = common::TiebreakRule::kClosest;
  size_t width = 80;  // of the table's lines: the terminal's, or 80
  // The bytes of the odds file (see chances_odds.h) and its name for messages; without them
  // every outcome is equally likely.
  std::optional<std::string> oddsCsv{};
  std::string oddsName{};
};

// What the command tells on its way, for the caller to show: warnings (a game the odds leave
// out, a run that may take long), said before the work begins; with --csv, lines that say how the
// odds file was read (the table holds them otherwise); and now and then the share of the work
// done (0 to 1, see ChancesOptions::progress). Any may be left empty.
struct ChancesProgress {
  std::function<void(const std::string& warning)> warn;
  std::function<void(const std::string& line)> note;
  std::function<void(double done)> progress;
};

// Reads the pool through the folder's files and returns the table (or the CSV). Throws Refusal
// when the pool or the odds cannot be read or the pool cannot be analysed.
std::string RunChances(const ChancesCommandLine& line, FileReader& folder,
                       const ChancesProgress& report = {});

}  // namespace scorvane::chances
