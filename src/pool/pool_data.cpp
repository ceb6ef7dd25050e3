#include "pool/pool_data.h"

#include <cmath>
#include <cstdlib>

namespace scorvane {

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int GameCount(int teamCount) { return RoundHalfEven(static_cast<float>(teamCount) / 2.0f); }

int Opponent(int team) { return team % 2 != 0 ? team + 1 : team - 1; }

bool AllGamesStored(int teamCount, int gamesPlayed) {
  return static_cast<float>(teamCount) / 2.0f == static_cast<float>(gamesPlayed);
}

const std::string& TeamName(const PoolData& pool, int team) {
  static const std::string kNoTeam;
  return team >= 1 && team <= kMaxTeams ? pool.teamName[static_cast<size_t>(team)] : kNoTeam;
}

int ConfidenceValue(const std::string& pickText) {
  return static_cast<int>(std::strtol(pickText.c_str(), nullptr, 10));
}

void ReadPickValues(PoolData& pool) {
  for (auto& row : pool.pickValue) row.fill(0);
  for (int p = 1; p <= pool.participantCount && p <= kMaxParticipants; ++p) {
    for (int t = 1; t <= kMaxTeams; ++t) {
      // The totals are 16-bit, so a value kept to 16 bits adds up to the same totals.
      pool.pickValue[static_cast<size_t>(t)][static_cast<size_t>(p)] = static_cast<std::int16_t>(
          ConfidenceValue(pool.picks[static_cast<size_t>(p)][static_cast<size_t>(t)]));
    }
  }
}

}  // namespace scorvane
