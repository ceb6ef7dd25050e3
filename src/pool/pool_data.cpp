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

}  // namespace scorvane
