#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless_terminal.h"
#include "console/printer_channel.h"
#include "console/printer_sink.h"
#include "pool/memory_file_system.h"
#include "pool/pool_files.h"
#include "program/program.h"
#include "results/store_results.h"
#include "scoring/totals.h"

namespace scorvane::exporting::testing {

// A result to store: the winning team (for a tie, the team entered) and whether it was a tie.
struct GameResult {
  int team = 0;
  bool tie = false;
};

// Stores results into a pool's files the way the module's results update does (its totals, its
// order, its store as one step), so that tests read what a real week leaves behind.
inline void StoreGames(FileSystem& files, const std::string& poolName,
                       const std::vector<GameResult>& games) {
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink printerSink;
  PrinterChannel printer{printerSink, console};
  Program program{console, printer, files};
  PoolData& pool = program.pool;
  pool.poolName = poolName;
  LoadCurrent(files, pool);
  LoadDat(files, pool);
  if (pool.gamesPlayed > 0) LoadResults(files, pool);
  LoadStoredTotals(files, pool, program.standings);
  program.standings.maxTotal = MaxTotal(pool.teamCount);
  for (const GameResult& game : games) {
    ++pool.gamesPlayed;
    pool.results[static_cast<size_t>(pool.gamesPlayed)] = {
        static_cast<std::int16_t>(game.team), static_cast<std::int16_t>(Opponent(game.team)),
        static_cast<std::int16_t>(game.tie ? kResultTied : kResultWon)};
    CalculateAndStore(program, game.tie);
  }
}

// Results of games 1 to 12 of the largest pool (90 participants, 36 teams), which leave 6 games
// to play: the first team wins, the second in every third game.
inline std::vector<GameResult> TwelveOfEighteenGames() {
  std::vector<GameResult> games;
  for (int game = 1; game <= 12; ++game) games.push_back({game % 3 == 0 ? 2 * game : 2 * game - 1});
  return games;
}

}  // namespace scorvane::exporting::testing
