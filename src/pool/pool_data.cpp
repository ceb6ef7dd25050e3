/*
 * Derives games from team numbers and finds results and pick values in a loaded pool. Pairing is
 * pure arithmetic: teams 5 and 6 are game 3, so no table of games is kept. Stored results are
 * searched by their teams, and pick values are a numeric copy of the pick texts.
 */
#include "pool/pool_data.h"

#include <cmath>
#include <cstdlib>

namespace scorvane {

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

int GameCount(int teamCount) { return RoundHalfEven(static_cast<float>(teamCount) / 2.0f); }

int FirstTeamOf(int game) { return 2 * game - 1; }

int SecondTeamOf(int game) { return 2 * game; }

int GameOfTeam(int team) { return (team + 1) / 2; }

int Opponent(int team) { return team % 2 != 0 ? team + 1 : team - 1; }

int GameOfResult(const PoolData& pool, const ResultEntry& result) {
  int team = result.winningTeam;
  if (team < 1 || team > pool.teamCount) return 0;
  if (result.losingTeam != Opponent(team) || result.losingTeam > pool.teamCount) return 0;
  int game = GameOfTeam(team);
  return game <= GameCount(pool.teamCount) ? game : 0;
}

int StoredSlotOfGame(const PoolData& pool, int game) {
  // Stopping at kMaxGames keeps the search inside the stored games' slots even if gamesPlayed is
  // larger.
  for (int slot = 1; slot <= pool.gamesPlayed && slot <= kMaxGames; ++slot) {
    if (GameOfResult(pool, pool.results[static_cast<size_t>(slot)]) == game) return slot;
  }
  return 0;
}

const ResultEntry* StoredResultOfGame(const PoolData& pool, int game) {
  const int slot = StoredSlotOfGame(pool, game);
  return slot == 0 ? nullptr : &pool.results[static_cast<size_t>(slot)];
}

bool AllGamesStored(int teamCount, int gamesPlayed) {
  // Nothing is rounded here, so 7 teams give 3.5, which equals no number of games.
  return static_cast<float>(teamCount) / 2.0f == static_cast<float>(gamesPlayed);
}

const std::string& TeamName(const PoolData& pool, int team) {
  // Static, so the returned reference outlives the call.
  static const std::string kNoTeam;
  return team >= 1 && team <= kMaxTeams ? pool.teamName[static_cast<size_t>(team)] : kNoTeam;
}

int ConfidenceValue(const std::string& pickText) {
  // strtol skips leading spaces, so " 7" gives 7, and text without digits gives 0.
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
