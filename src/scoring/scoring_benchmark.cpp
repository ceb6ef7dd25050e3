// Scoring one game and sorting the standings of a full pool.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "console/number_forms.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace {
std::atomic<long> allocations{0};
}

// Counting allocation functions: the allocations_per_game counter shows what the scoring path
// takes from the heap.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// The blocks come from malloc above, which the compiler cannot see through operator new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace scorvane {
namespace {

// 90 participants, 36 teams, each participant using 1 to 18 once.
PoolData FullPool() {
  PoolData pool;
  pool.poolName = "BENCH";
  pool.participantCount = 90;
  pool.teamCount = 36;
  for (int p = 1; p <= 90; ++p) {
    for (int g = 1; g <= 18; ++g) {
      int team = (p + g) % 2 == 0 ? 2 * g - 1 : 2 * g;
      pool.picks[static_cast<size_t>(p)][static_cast<size_t>(team)] = NumberText((g + p) % 18 + 1);
    }
  }
  for (int g = 1; g <= 18; ++g) {
    pool.results[static_cast<size_t>(g)] = {static_cast<std::int16_t>(2 * g),
                                            static_cast<std::int16_t>(2 * g - 1), kResultWon};
  }
  return pool;
}

void BM_ApplyGameResultAndSort(benchmark::State& state) {
  PoolData pool = FullPool();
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

}  // namespace
}  // namespace scorvane

BENCHMARK_MAIN();
