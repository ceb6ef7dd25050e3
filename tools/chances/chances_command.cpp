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

int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err) {
  std::unique_ptr<ChancesPool> pool;
  try {
    pool = LoadChancesPool(folder, line.poolName);
  } catch (const NumberedError& failure) {
    err << "scorvane-pool: cannot read the pool " << line.poolName << ": " << failure.what()
        << '\n';
    return 1;
  } catch (const std::runtime_error& failure) {
    err << "scorvane-pool: " << failure.what() << '\n';
    return 1;
  }
  if (line.withTies && pool->input.gameCount > kQuickGamesWithTies) {
    err << "scorvane-pool: with ties, " << pool->input.gameCount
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
