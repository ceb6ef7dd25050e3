/*
 * Produces pool files by passing results through the module's own calculation and store, over a
 * throwaway terminal and printer. StoredByModule writes a built pool into memory files, has
 * StoreGames apply the results in order, and returns the files left without the journal.
 */
#include "support/stored_games.h"

#include "console/console.h"
#include "console/printer_channel.h"
#include "pool/pool_data.h"
#include "pool/stored_pool.h"
#include "program/program.h"
#include "results/store_results.h"
#include "scoring/totals.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"

namespace scorvane::testing {

void StoreGames(FileSystem& files, const std::string& poolName,
                const std::vector<GameResult>& games) {
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink printerSink;
  PrinterChannel printer{printerSink, console};
  Program program{console, printer, files};
  // The lock is held while the games are stored, as the module holds it.
  StoredPool opened = OpenPoolToChange(files, poolName, {.totals = true}, 0);
  // The calculation is handed only the program, so the opened pool and totals must be placed in it
  // first.
  program.pool = *opened.pool;
  program.standings = *opened.totals;
  PoolData& pool = program.pool;
  for (const GameResult& game : games) {
    program.standings.maxTotal = MaxTotal(pool.teamCount);
    // Counted before the result is written, so a pool with no games played fills results[1] first.
    ++pool.gamesPlayed;
    pool.results[static_cast<size_t>(pool.gamesPlayed)] = {
        static_cast<std::int16_t>(game.team), static_cast<std::int16_t>(Opponent(game.team)),
        static_cast<std::int16_t>(game.tie ? kResultTied : kResultWon)};
    CalculateAndStore(program, game.tie);
  }
}

Files StoredByModule(const PoolBuilder& builder, const std::vector<GameResult>& results) {
  MemoryFileSystem files;
  builder.WriteTo(files);
  // Removed after the builder has written it, which keeps it out of the returned map.
  files.Remove(kTransferFile, 0);
  StoreGames(files, builder.name, results);
  return WithoutJournal(files.files(), builder.name);
}

Files WithoutJournal(Files files, const std::string& poolName) {
  files.erase(JournalFileName(poolName));
  return files;
}

void PutFiles(MemoryFileSystem& into, const Files& files) {
  for (const auto& [name, bytes] : files) into.Put(name, bytes);
}

std::vector<GameResult> TwelveOfEighteenGames() {
  std::vector<GameResult> games;
  for (int game = 1; game <= 12; ++game) {
    // Games 3, 6, 9 and 12 go to the second team; tie keeps its default, false.
    games.push_back({game % 3 == 0 ? SecondTeamOf(game) : FirstTeamOf(game)});
  }
  return games;
}

}  // namespace scorvane::testing
