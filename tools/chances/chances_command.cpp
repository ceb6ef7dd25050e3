#include "chances/chances_command.h"

#include <memory>

#include "base/error.h"
#include "base/refusal.h"
#include "chances/chances.h"
#include "chances/chances_odds.h"
#include "chances/chances_pool.h"
#include "chances/chances_report.h"
#include "common/text.h"
#include "pool/pool_files.h"

namespace scorvane::chances {

namespace {

// With ties, beyond this many games the outcomes run into the millions.
constexpr int kQuickGamesWithTies = 12;

}  // namespace

std::string RunChances(const ChancesCommandLine& line, FileReader& folder,
                       const ChancesProgress& report) {
  std::unique_ptr<ChancesPool> pool;
  try {
    pool = LoadChancesPool(folder, line.poolName);
  } catch (const PoolFileError&) {
    throw;  // names the file; the caller tells what to do about it
  } catch (const NumberedError& failure) {
    throw Refusal("cannot read the pool " + line.poolName + ": " + failure.what());
  }
  OddsFile odds;
  if (line.oddsCsv) odds = ReadOddsFile(*line.oddsCsv, line.oddsName, *pool, line.withTies);
  auto warn = [&](const std::string& warning) {
    if (report.warn) report.warn(warning);
  };
  std::vector<std::string> oddsAsRead;
  if (line.oddsCsv) {
    if (!odds.missing.empty()) warn(MissingOddsWarning(odds, line.oddsName));
    oddsAsRead = OddsAsRead(*pool, odds, line.oddsName, line.width);
    // The CSV is for a spreadsheet; how the odds were read goes to the operator beside it.
    if (line.csv && report.note) {
      for (const std::string& text : oddsAsRead) report.note(text);
    }
  }
  if (line.withTies && pool->input.gameCount > kQuickGamesWithTies) {
    std::uint64_t outcomes = 1;
    for (int game = 0; game < pool->input.gameCount; ++game) outcomes *= 3;
    warn("with ties, " + std::to_string(pool->input.gameCount) + " games without a result give " +
         common::Grouped(outcomes) + " outcomes; this may take a while.");
  }
  ChancesOptions options;
  options.withTies = line.withTies;
  options.jobs = line.jobs;
  options.odds = odds.odds;
  options.progress = report.progress;
  ChancesResult result = ComputeChances(pool->input, options);
  return line.csv ? ChancesCsv(*pool, result)
                  : ChancesTable(*pool, result, line.oddsName, oddsAsRead, line.width);
}

}  // namespace scorvane::chances
