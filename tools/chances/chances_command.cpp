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

// Once every game has its result, the one outcome's places as the winner's rule decides them:
// a winner told apart from others equal on points by the tiebreaker or the correct picks finishes
// first alone, and those others share the place after it (or have it alone).
void PlaceByTheWinnersRule(ChancesResult& result, const common::Winners& winners) {
  if (!winners.decided() || winners.tiedOnPoints.size() < 2) return;
  const int winner = winners.participants.front();
  const bool othersShare = winners.tiedOnPoints.size() > 2;
  for (int p : winners.tiedOnPoints) {
    ParticipantChances& chances = result.participants[static_cast<size_t>(p - 1)];
    const bool first = p == winner;
    const size_t place = first ? 0 : 1;
    chances.alone = chances.shared = {};
    chances.aloneChance = chances.sharedChance = {};
    const bool alone = first || !othersShare;
    (alone ? chances.alone : chances.shared)[place] = 1;
    (alone ? chances.aloneChance : chances.sharedChance)[place] = 1;
    chances.bestPlace = chances.worstPlace = static_cast<int>(place) + 1;
  }
}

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
  common::Winners winners;
  if (pool->openGames.empty()) {
    winners = common::DecideWinners(common::FinalTotalsOf(pool->pool, pool->standings), true,
                                    pool->tiebreaker, line.tiebreak);
    PlaceByTheWinnersRule(result, winners);
  }
  return line.csv ? ChancesCsv(*pool, result)
                  : ChancesTable(*pool, result, line.oddsName, oddsAsRead, line.width, winners);
}

}  // namespace scorvane::chances
