// Replaces the global allocation functions of this test binary with counting ones, to show that
// scoring a game and sorting the standings take no heap memory.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "console/number_forms.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace {
std::atomic<long> allocations{0};
}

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

TEST(ScoringAllocationTest, ApplyAndSortNinetyParticipantsTakeNoHeapMemory) {
  PoolData pool;
  pool.participantCount = 90;
  pool.teamCount = 36;
  for (int p = 1; p <= 90; ++p) {
    for (int g = 1; g <= 18; ++g) {
      int team = (p + g) % 2 == 0 ? 2 * g - 1 : 2 * g;
      pool.picks[static_cast<size_t>(p)][static_cast<size_t>(team)] = NumberText((g + p) % 18 + 1);
    }
  }
  StandingsTable standings;
  for (int g = 1; g <= 18; ++g) {
    pool.results[static_cast<size_t>(g)] = {static_cast<std::int16_t>(2 * g),
                                            static_cast<std::int16_t>(2 * g - 1), kResultWon};
  }

  long before = allocations.load();
  void* volatile probe = ::operator new(16);  // the counter counts
  ::operator delete(probe);
  ASSERT_EQ(allocations.load(), before + 1);

  before = allocations.load();
  int positionsSum = 0;
  for (int g = 1; g <= 18; ++g) {
    standings.maxTotal = MaxTotal(pool.teamCount);
    ApplyGameResult(pool, standings, g, g % 5 == 0);
    SortStandings(standings, pool.participantCount);
    for (int r = 1; r <= pool.participantCount; ++r)
      positionsSum += ParticipantAtPosition(standings, r);
  }
  EXPECT_EQ(allocations.load(), before);
  EXPECT_EQ(positionsSum, 18 * 90 * 91 / 2);  // every position names one participant
}

}  // namespace
}  // namespace scorvane
