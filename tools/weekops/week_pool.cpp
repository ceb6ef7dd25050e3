#include "weekops/week_pool.h"

#include "base/cp437.h"
#include "pool/stored_pool.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane::weekops {

std::unique_ptr<StandingsTable> ReplayStandings(const PoolData& pool, int games) {
  auto standings = std::make_unique<StandingsTable>();
  standings->maxTotal = MaxTotal(pool.teamCount);
  for (int game = 1; game <= games; ++game) {
    bool tie = pool.results[static_cast<size_t>(game)].resultKind == kResultTied;
    ApplyGameResult(pool, *standings, game, tie);
    SortStandings(*standings, pool.participantCount);
  }
  // Keys built from the pool's own participants always name one of them.
  if (games > 0) SetStandingsOrderFromKeys(*standings, pool.participantCount);
  return standings;
}

std::string TeamLabel(const PoolData& pool, int team) {
  if (team < 1 || team > pool.teamCount) return "team " + std::to_string(team);
  return Cp437TextToUtf8(TeamName(pool, team));
}

std::string DescribeResult(const PoolData& pool, const ResultEntry& result) {
  const char* verb = result.resultKind == kResultTied ? " tied with " : " defeated ";
  return TeamLabel(pool, result.winningTeam) + verb + TeamLabel(pool, result.losingTeam);
}

std::vector<std::string> StoredResultLines(const PoolData& pool) {
  std::vector<std::string> lines;
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    const ResultEntry& result = pool.results[static_cast<size_t>(g)];
    int game = GameOfResult(pool, result);
    lines.push_back("game " + (game > 0 ? std::to_string(game) : std::string("?")) + ": " +
                    DescribeResult(pool, result));
  }
  return lines;
}

}  // namespace scorvane::weekops
