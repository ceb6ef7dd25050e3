#include "whatif/what_if.h"

#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "reports/standings_report.h"
#include "results/game_entry.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane {

void RunWhatIf(Program& program) {
  PoolData& pool = program.pool;
  StandingsTable& standings = program.standings;
  Console& console = program.console;

  LoadCurrent(program.files, pool);
  LoadStoredTotals(program.files, pool, standings);
  if (pool.gamesPlayed >= 1) LoadResults(program.files, pool);
  standings.maxTotal = MaxTotal(pool.teamCount);
  // The slot after the stored games; the loader keeps gamesPlayed within the games of a pool, so
  // the slot is always in the log. The totals in memory are hypothetical until the report's
  // closing reset.
  Hypothetical whatIf{pool.gamesPlayed + 1, false};

  const GameEntryStyle& style = WhatIfEntryStyle();
  EnteredGame game;
  {
    ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
    game = EnterGame(program, style);
  }
  // Teams only: the kind of the slot is left as it was, and gamesPlayed does not move, so no
  // operation takes the hypothetical game for a stored one.
  ResultEntry& slot = pool.results[static_cast<size_t>(whatIf.game)];
  slot.winningTeam = static_cast<std::int16_t>(game.winningTeam);
  slot.losingTeam = static_cast<std::int16_t>(game.losingTeam);

  console.Clear();
  TitleBanner(console);
  console.Locate(10, 31);
  console.PrintLine("CALCULATING TOTALS");
  whatIf.tie = game.tie;
  ApplyGameResult(pool, standings, whatIf.game, whatIf.tie);

  console.Locate(10, 31);
  console.Blanks(20);
  console.Locate(10, 37);
  console.PrintLine("SORTING");
  SortStandings(standings, pool.participantCount);

  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, style.frameColumn, style.frameTitle);
  ListStandings(program, &whatIf);
}

}  // namespace scorvane
