// Scoring one game and sorting the standings of a full pool.
#include <benchmark/benchmark.h>

#include "scoring/standings_order.h"
#include "scoring/totals.h"
#include "support/counting_allocation.h"
#include "support/full_season_pool.h"

namespace scorvane {
namespace {

using testing::allocations;
using testing::FullSeasonPool;

void BM_ApplyGameResultAndSort(benchmark::State& state) {
  PoolData pool = FullSeasonPool();
  StandingsTable standings;
  standings.maxTotal = MaxTotal(pool.teamCount);
  int game = 0;
  long allocationsBefore = allocations.load();
  for (auto _ : state) {
    game = game % 18 + 1;
    if (game == 1) {  // a new season, so the totals stay within their range
      standings.pointsScored.fill(0);
      standings.pointsLost.fill(0);
    }
    ApplyGameResult(pool, standings, game, game % 5 == 0);
    SortStandings(standings, pool.participantCount);
    benchmark::DoNotOptimize(standings.standingsKey[1].data());
  }
  state.counters["allocations_per_game"] =
      benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplyGameResultAndSort);

// Scoring alone; the sort is the rest of the figure above.
void BM_ApplyGameResult(benchmark::State& state) {
  PoolData pool = FullSeasonPool();
  StandingsTable standings;
  standings.maxTotal = MaxTotal(pool.teamCount);
  int game = 0;
  for (auto _ : state) {
    game = game % 18 + 1;
    if (game == 1) {
      standings.pointsScored.fill(0);
      standings.pointsLost.fill(0);
    }
    ApplyGameResult(pool, standings, game, game % 5 == 0);
    benchmark::DoNotOptimize(standings.standingsKey[1].data());
  }
}
BENCHMARK(BM_ApplyGameResult);

}  // namespace
}  // namespace scorvane

BENCHMARK_MAIN();
