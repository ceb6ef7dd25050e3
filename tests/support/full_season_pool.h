#pragma once

#include "base/number_forms.h"
#include "pool/pool_data.h"

namespace scorvane::testing {

// The largest pool: 90 participants, 36 teams, each participant using 1 to 18 once, and a result
// for every game in the ResultLog (the even team wins), for measuring and for allocation checks.
inline PoolData FullSeasonPool() {
  PoolData pool;
  pool.poolName = "BENCH";
  pool.participantCount = 90;
  pool.teamCount = 36;
  for (int p = 1; p <= 90; ++p) {
    for (int g = 1; g <= 18; ++g) {
      int team = (p + g) % 2 == 0 ? FirstTeamOf(g) : SecondTeamOf(g);
      pool.picks[static_cast<size_t>(p)][static_cast<size_t>(team)] = NumberText((g + p) % 18 + 1);
    }
  }
  ReadPickValues(pool);
  for (int g = 1; g <= 18; ++g) {
    pool.results[static_cast<size_t>(g)] = {static_cast<std::int16_t>(SecondTeamOf(g)),
                                            static_cast<std::int16_t>(FirstTeamOf(g)), kResultWon};
  }
  return pool;
}

}  // namespace scorvane::testing
