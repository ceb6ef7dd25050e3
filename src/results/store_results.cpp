#include "results/store_results.h"

#include <vector>

#include "base/error.h"
#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "pool/record_writer.h"
#include "pool/store_transaction.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane {

namespace {
constexpr int kLocationReadResults = 3201;
constexpr int kLocationStore = 3202;
constexpr int kLocationStandingsKey = 3203;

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
  FileSystem& files = program.files;

  // .RES gains the game at its end, exactly as an append would leave it.
  const std::string resultsName = pool.poolName + ".RES";
  std::string results =
      files.Exists(resultsName) ? files.ReadFile(resultsName, kLocationReadResults) : std::string();
  const ResultEntry& game = pool.results[static_cast<size_t>(pool.gamesPlayed)];
  results += RecordWriter()
                 .Integer(game.winningTeam)
                 .Integer(game.losingTeam)
                 .Integer(game.resultKind)
                 .Line();

  // .STA lists the participants from the best placed to the worst.
  std::string standingsBytes;
  for (int position = 1; position <= pool.participantCount; ++position) {
    int p = ParticipantAtPosition(standings, position);
    if (p < 1 || p > pool.participantCount) {
      RaiseError(error::kValueOutOfRange, kLocationStandingsKey,
                 "standings key names no participant");
    }
    auto row = static_cast<size_t>(p);
    standings.standingsOrder[static_cast<size_t>(position)] = static_cast<std::int16_t>(p);
    standingsBytes += RecordWriter()
                          .Integer(p)
                          .Integer(standings.pointsScored[row])
                          .Integer(standings.pointsLost[row])
                          .Integer(standings.bestPossible[row])
                          .Line();
  }

  ReplaceFiles(files,
               {{resultsName, std::move(results)},
                {pool.poolName + ".STA", std::move(standingsBytes)},
                {pool.poolName + ".CUR", CurrentRecordBytes(pool)}},
               kLocationStore);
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
