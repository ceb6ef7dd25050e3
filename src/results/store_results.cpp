#include "results/store_results.h"

#include <memory>

#include "base/error.h"
#include "base/error_locations.h"
#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "scoring/result_changes.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane {

namespace {

void ProgressScreen(Console& console, int column, const char* text) {
  console.Clear();
  TitleBanner(console);
  console.Locate(10, column);
  console.Print(text);
  console.Show();
}
}  // namespace

void StoreResults(Program& program) {
  const PoolData& pool = program.pool;
  StandingsTable& standings = program.standings;

  // .STA lists the participants from the best placed to the worst.
  if (!SetStandingsOrderFromKeys(standings, pool.participantCount)) {
    RaiseError(error::kValueOutOfRange, location::kStandingsKey,
               "standings key names no participant");
  }

  // Every file is written from memory: .RES holds the games this program counts, whatever another
  // program may have left in the file.
  // The journal tells the game and the places it moved, from the pool before it.
  auto before = std::make_unique<PoolData>(pool);
  if (before->gamesPlayed > 0) before->results[static_cast<size_t>(before->gamesPlayed--)] = {};
  const std::vector<PlaceChange> places =
      PlaceChanges(pool, *ReplayStandings(*before, before->gamesPlayed), standings);
  CommitPoolChange(program.files,
                   {pool.poolName, StoredResultFiles(pool, standings),
                    ResultsChangeNote("module", *before, pool, places), StoredResults(pool)},
                   location::kStoreResults);
}

void CalculateAndStore(Program& program, bool tie) {
  Console& console = program.console;
  ProgressScreen(console, 31, "CALCULATING TOTALS");
  ApplyGameResult(program.pool, program.standings, program.pool.gamesPlayed, tie);
  ProgressScreen(console, 37, "SORTING");
  SortStandings(program.standings, program.pool.participantCount);
  console.Locate(10, 33);
  console.Print("STORING RESULTS");
  console.Show();
  StoreResults(program);
}

}  // namespace scorvane
