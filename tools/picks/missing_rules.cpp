/*
 * Makes up a pool for the week, with every game open and a single row of picks, loads it as any
 * pool is loaded, and has the odds reader of the chances code read the odds file against it. The
 * chances come back in the order the reader gives them.
 */
#include "picks/missing_rules.h"

#include "chances/chances_odds.h"

namespace scorvane::picks {

std::vector<double> FirstTeamChances(const Week& week, const NamedText& odds) {
  // The week as a pool without results: every game open.
  setup::SetupInput input;
  input.teamsCsv = TeamsFileOfWeek(week);
  input.picksCsv = "Participant";
  for (int game = 1; game <= week.games(); ++game) {
    input.picksCsv += ",Game " + std::to_string(game) + ",Points " + std::to_string(game);
  }
  // The pool's one row picks each game's first team for the game's own number, so the points 1 to
  // N are each used once.
  input.picksCsv += "\r\nOdds";
  for (int game = 1; game <= week.games(); ++game) {
    input.picksCsv += ",#" + std::to_string(FirstTeamOf(game)) + "," + std::to_string(game);
  }
  input.picksCsv += "\r\n";
  input.options.poolName = "ODDS";
  LoadedPlan loaded = PlanAndLoad(input);
  if (!loaded.pool) throw Refusal("the week's teams do not make a pool to read odds for");
  auto pool = std::make_unique<chances::ChancesPool>();
  pool->pool = *loaded.pool;
  for (int game = 1; game <= week.games(); ++game) pool->openGames.push_back(game);
  chances::OddsFile file = chances::ReadOddsFile(odds.bytes, odds.label, *pool, false);
  std::vector<double> chances;
  for (const chances::GameOdds& game : file.odds) chances.push_back(game.firstTeamWins);
  return chances;
}

}  // namespace scorvane::picks
