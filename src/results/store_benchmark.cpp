// Storing one game of a full pool on the disk, flushes included.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console/console.h"
#include "console/printer_channel.h"
#include "pool/pool_journal.h"
#include "pool/posix_file_system.h"
#include "pool/record_writer.h"
#include "program/program.h"
#include "results/store_results.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"
#include "support/full_season_pool.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

using testing::FullSeasonPool;

// The 10th game of the season stored on the disk: .RES, .STA, .CUR and the journal (with the
// lines of the 9 games before) replaced as one step, with every flush the replacement makes.
void BM_StoreResultsOnDisk(benchmark::State& state) {
  testing::TemporaryFolder folder;
  HeadlessTerminal terminal;
  Console console(terminal);
  MemoryPrinterSink printerSink;
  PrinterChannel printer(printerSink, console);
  PosixFileSystem files(folder.path().string());
  Program program(console, printer, files);
  program.pool = FullSeasonPool();
  program.pool.gamesPlayed = 10;
  program.standings.maxTotal = MaxTotal(program.pool.teamCount);
  std::string earlierResults;
  for (int g = 1; g <= 10; ++g) {
    const ResultEntry& game = program.pool.results[static_cast<size_t>(g)];
    ApplyGameResult(program.pool, program.standings, g, false);
    if (g < 10) {
      earlierResults += RecordWriter()
                            .Integer(game.winningTeam)
                            .Integer(game.losingTeam)
                            .Integer(game.resultKind)
                            .Line();
    }
  }
  SortStandings(program.standings, program.pool.participantCount);
  // A journal's line of a game of this pool, nine times: the journal before the 10th game.
  StoreResults(program);
  const std::string line = files.ReadFile(JournalFileName(program.pool.poolName), 0);
  std::string earlierJournal;
  for (int g = 1; g < 10; ++g) earlierJournal += line;

  for (auto _ : state) {
    state.PauseTiming();
    files.WriteFileDurably("BENCH.RES", earlierResults, 0);
    files.WriteFileDurably(JournalFileName(program.pool.poolName), earlierJournal, 0);
    state.ResumeTiming();
    StoreResults(program);
  }
}
BENCHMARK(BM_StoreResultsOnDisk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scorvane

BENCHMARK_MAIN();
