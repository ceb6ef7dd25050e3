/*
 * Shows the stored game results on one screen or prints them, as the operator chooses. The current
 * pool and its results are first read from the files into the shared pool in memory, so a file
 * error comes up before anything is drawn. The choice screen follows, and its answer leads to one
 * of two listings, which share the heading, the centred title, the outcome words and the limit on
 * games.
 */
#include "reports/results_list.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/number_forms.h"
#include "console/printer_codes.h"
#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "reports/output_choice.h"

namespace scorvane {

namespace {

using namespace printer_codes;

constexpr std::string_view kHeading = "RESULTS of GAMES PLAYED";

// Any kind other than a tie reads as a win for the first team.
std::string_view Outcome(const ResultEntry& entry) {
  return entry.resultKind == kResultTied ? "Tied with" : "Defeated";
}

// The title stands centred about column 40.
int TitleColumn(const std::string& title) {
  // Half the length, rounded down, comes off 40: a title of 9 characters starts at column 36.
  return CentredColumn(40, static_cast<int>(title.size()));
}

// The stored games, never more than the table holds.
int GamesListed(const PoolData& pool) { return std::min<int>(pool.gamesPlayed, kMaxGames); }

void DrawChoiceScreen(Console& console) {
  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, 30, " RESULTS OF GAMES ");
}

void ShowList(Console& console, const PoolData& pool) {
  console.Clear();
  TitleBanner(console);
  console.Locate(3, 29);
  console.Print(kHeading);
  console.Locate(4, TitleColumn(pool.poolTitle));
  console.Print(pool.poolTitle);
  // Each item is placed on its own, without a line end, so a long first name is overwritten from
  // column 36 and nothing on row 23 or 24 scrolls the screen.
  for (int game = 1; game <= GamesListed(pool); ++game) {
    const ResultEntry& entry = pool.results[static_cast<size_t>(game)];
    // Game 1 stands on row 6 and game 18 on row 23, just above the message.
    console.Locate(game + 5, 17);
    console.Print(TeamName(pool, entry.winningTeam));
    console.Locate(game + 5, 36);
    console.Print(Outcome(entry));
    console.Locate(game + 5, 52);
    console.Print(TeamName(pool, entry.losingTeam));
  }
  console.Locate(24, 27);
  console.Print("Press any key to continue");
  console.WaitKey();
}

void PrintList(Console& console, PrinterChannel& printer, const PoolData& pool) {
  // The prompts go below the choice screen, which is not cleared.
  console.Locate(19, 24);
  console.PrintLine("SET YOUR PRINTER TO TOP OF FORM.");
  console.Locate(21, 22);
  console.PrintLine("THEN PRESS ANY KEY TO START PRINTING");
  console.WaitKey();

  printer.Print(kReset);
  // The "@" of the reset counts as a column; this line end starts the count afresh for the tabs
  // that follow.
  printer.LineEnd();
  printer.Print("\n\n\n\n\n");
  printer.LineEnd();
  printer.Print(kDoubleWidth);
  printer.Tab(9);
  printer.Print(kHeading);
  printer.Print("\n\n");
  printer.LineEnd();
  printer.Tab(TitleColumn(pool.poolTitle));
  printer.Print(pool.poolTitle);
  printer.Print("\n\n\n\n");
  printer.LineEnd();
  for (int game = 1; game <= GamesListed(pool); ++game) {
    const ResultEntry& entry = pool.results[static_cast<size_t>(game)];
    printer.Tab(15);
    printer.Print(TeamName(pool, entry.winningTeam));
    // Here a first name of more than 21 letters is not overwritten: the count is past 36, so the
    // tab moves on to the next line.
    printer.Tab(36);
    printer.Print(Outcome(entry));
    printer.Tab(55);
    printer.Print(TeamName(pool, entry.losingTeam));
    printer.Print("\n");
    printer.LineEnd();
  }
  printer.Print(kFormFeed);
}

}  // namespace

// The return key is not armed here, so F5 is a key like any other at both waits.
void RunResultsList(Program& program) {
  // What is listed comes from disk, whatever a what-if left in memory.
  LoadCurrent(program.files, program.pool);
  LoadResults(program.files, program.pool);

  Console& console = program.console;
  DrawChoiceScreen(console);
  if (AskScreenOrPrinter(console, "DO YOU WANT THE RESULTS TO BE -", 25)) {
    PrintList(console, program.printer, program.pool);
  } else {
    ShowList(console, program.pool);
  }
}

}  // namespace scorvane
