/*
 * Walks the pool's stored results, finds each one's game, and words it as a win or a tie between
 * two teams.
 */
#include "weekops/result_lines.h"

#include "pool/stored_pool.h"

namespace scorvane::weekops {

std::vector<std::string> StoredResultLines(const PoolData& pool, const common::ShownNames& names) {
  // A number outside 1 to teamCount never reaches the name lookup: 0 comes out as "team 0".
  auto team = [&](int t) {
    return t >= 1 && t <= pool.teamCount ? names.Team(t) : "team " + std::to_string(t);
  };
  std::vector<std::string> lines;
  // Results count from 1, so slot 0 is not read.
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    const ResultEntry& result = pool.results[static_cast<size_t>(g)];
    int game = GameOfResult(pool, result);
    lines.push_back("game " + (game > 0 ? std::to_string(game) : std::string("?")) + ": " +
                    team(result.winningTeam) +
                    (result.resultKind == kResultTied ? " tied with " : " defeated ") +
                    team(result.losingTeam));
  }
  return lines;
}

}  // namespace scorvane::weekops
