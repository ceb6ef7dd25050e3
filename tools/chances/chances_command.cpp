#include "chances/chances_command.h"

#include <stdexcept>

#include "base/error.h"
#include "chances/chances.h"
#include "chances/chances_pool.h"
#include "chances/chances_report.h"

namespace scorvane::chances {

namespace {

// With ties, beyond this many games the outcomes run into the millions and the run takes seconds
// to minutes, however well the tree is cut.
constexpr int kQuickGamesWithTies = 12;

}  // namespace

std::string ChancesUsage() {
  return "usage: scorvane-chances [--ties] [--csv] [--dir FOLDER] [POOL]\n"
         "\n"
         "Reads a Scorvane pool's files (POOL.CUR, .DAT, .RES, .STA; it writes nothing) and\n"
         "tells, over every outcome of the games without a result, who can still finish first:\n"
         "the outcomes in which each participant finishes first, second and third, alone or\n"
         "sharing the place, the best and worst place, the results a participant needs and the\n"
         "games that do not matter to them.\n"
         "\n"
         "  POOL          the pool's name (default: the one .CUR file in the folder)\n"
         "  --ties        a game may also end in a tie (3 outcomes a game instead of 2)\n"
         "  --csv         comma-separated values for a spreadsheet instead of the table\n"
         "  --dir FOLDER  the folder of the pool's files (default: the current folder)\n"
         "  --help        this text\n";
}

std::optional<ChancesCommandLine> ParseChancesCommandLine(const std::vector<std::string>& arguments,
                                                          std::string& error) {
  ChancesCommandLine line;
  bool named = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--ties") {
      line.withTies = true;
    } else if (argument == "--csv") {
      line.csv = true;
    } else if (argument == "--dir") {
      if (i + 1 >= arguments.size()) {
        error = "--dir needs a value";
        return std::nullopt;
      }
      line.folder = arguments[++i];
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (named) {
      error = "give one pool name";
      return std::nullopt;
    } else {
      line.poolName = argument;
      named = true;
    }
  }
  return line;
}

std::optional<std::string> PoolNameAmong(const std::vector<std::string>& fileNames,
                                         std::string& error) {
  std::vector<std::string> pools;
  const std::string ending = ".CUR";
  for (const std::string& name : fileNames) {
    if (name.size() > ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      pools.push_back(name.substr(0, name.size() - ending.size()));
    }
  }
  if (pools.size() == 1) return pools[0];
  error = pools.empty() ? "no pool here (no .CUR file); give the folder with --dir"
                        : "several pools here; give the pool's name";
  return std::nullopt;
}

int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err) {
  std::unique_ptr<ChancesPool> pool;
  try {
    pool = LoadChancesPool(folder, line.poolName);
  } catch (const NumberedError& failure) {
    err << "scorvane-chances: cannot read the pool " << line.poolName << ": " << failure.what()
        << '\n';
    return 1;
  } catch (const std::runtime_error& failure) {
    err << "scorvane-chances: " << failure.what() << '\n';
    return 1;
  }
  if (line.withTies && pool->input.gameCount > kQuickGamesWithTies) {
    err << "scorvane-chances: with ties, " << pool->input.gameCount
        << " games without a result give 3 to the power " << pool->input.gameCount
        << " outcomes; this may take minutes.\n";
  }
  ChancesResult result = ComputeChances(pool->input, line.withTies);
  if (line.csv) {
    WriteChancesCsv(out, *pool, result);
  } else {
    WriteChancesTable(out, *pool, result);
  }
  return 0;
}

}  // namespace scorvane::chances
