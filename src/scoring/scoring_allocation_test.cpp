// Replaces the global allocation functions of this test binary with counting ones, to show that
// scoring a game and sorting the standings take no heap memory.
#include <gtest/gtest.h>

#include "scoring/standings_order.h"
#include "scoring/totals.h"
#include "support/counting_allocation.h"
#include "support/full_season_pool.h"

namespace scorvane {
namespace {

TEST(ScoringAllocationTest, ApplyAndSortNinetyParticipantsTakeNoHeapMemory) {
  PoolData pool = testing::FullSeasonPool();
  StandingsTable standings;

  long before = testing::allocations.load();
  void* volatile probe = ::operator new(16);  // the counter counts
  ::operator delete(probe);
  ASSERT_EQ(testing::allocations.load(), before + 1);

  before = testing::allocations.load();
  int positionsSum = 0;
  for (int g = 1; g <= 18; ++g) {
    standings.maxTotal = MaxTotal(pool.teamCount);
    ApplyGameResult(pool, standings, g, g % 5 == 0);
    SortStandings(standings, pool.participantCount);
    for (int r = 1; r <= pool.participantCount; ++r)
      positionsSum += ParticipantAtPosition(standings, r);
  }
  EXPECT_EQ(testing::allocations.load(), before);
  EXPECT_EQ(positionsSum, 18 * 90 * 91 / 2);  // every position names one participant
}

}  // namespace
}  // namespace scorvane
