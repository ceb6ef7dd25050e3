/*
 * Lists a pool's results as text, joining the game number looked up for each to its description.
 */
#include "weekops/week_pool.h"

#include "pool/stored_pool.h"

namespace scorvane::weekops {

std::vector<std::string> StoredResultLines(const PoolData& pool) {
  std::vector<std::string> lines;
  // Results count from 1 through gamesPlayed, so slot 0 is never listed.
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    const ResultEntry& result = pool.results[static_cast<size_t>(g)];
    int game = GameOfResult(pool, result);
    // Without a positive game number the line still appears, as "game ?: ...".
    lines.push_back("game " + (game > 0 ? std::to_string(game) : std::string("?")) + ": " +
                    DescribeResult(pool, result));
  }
  return lines;
}

}  // namespace scorvane::weekops
