#include "results/results_update.h"

#include "base/error.h"
#include "base/error_locations.h"
#include "console/screen_pieces.h"
#include "pool/pool_files.h"
#include "results/game_entry.h"
#include "results/store_results.h"
#include "scoring/totals.h"

namespace scorvane {

namespace {

void DrawGuardScreen(Console& console) {
  DoubleFrame(console, 2, 28, " ACTUAL RESULTS UPDATE ");
  SingleFrame(console, 11, 18, 12, 68);
  console.Locate(7, 33);
  console.Print("ARE YOU SURE?");
  console.Locate(13, 15);
  console.Print("Don't hoybszc unless you intend to update the actual");
  console.Locate(14, 15);
  console.Print("results of games played.  This data will be written");
  console.Locate(15, 15);
  console.Print("to disk and cannot be changed.  You must erase the");
  console.Locate(16, 15);
  console.Print("file and re-enter all results to correct an error.");
  console.Locate(21, 24);
  console.Print("TYPE   `HOYBSZC' TO CONTINUE");
  console.Locate(22, 21);
  console.Print("or TYPE   `   R   ' TO RETURN TO MENU");
}

bool ConfirmingWord(const std::string& line) {
  return line == "HOYBSZC" || line == "hoybszc" || line == "Hoybszc";
}

// Until the files hold the game, the pool in memory does not count it either; however storing
// is left, gamesPlayed and the ResultLog then match what is on disk.
class PendingGame {
 public:
  PendingGame(PoolData& pool, const EnteredGame& game) : pool_(pool) {
    // Only a pool whose stored results repeat a game gets here with every slot taken; storing
    // a further game would leave files that no start can load.
    if (pool_.gamesPlayed >= kMaxGames) {
      RaiseError(error::kValueOutOfRange, location::kTooManyGames, "every result slot is taken");
    }
    ++pool_.gamesPlayed;
    pool_.results[Slot()] = {static_cast<std::int16_t>(game.winningTeam),
                             static_cast<std::int16_t>(game.losingTeam),
                             static_cast<std::int16_t>(game.tie ? kResultTied : kResultWon)};
  }
  ~PendingGame() {
    if (stored_) return;
    pool_.results[Slot()] = {};
    --pool_.gamesPlayed;
  }
  PendingGame(const PendingGame&) = delete;
  PendingGame& operator=(const PendingGame&) = delete;
  void Stored() { stored_ = true; }

 private:
  size_t Slot() const { return static_cast<size_t>(pool_.gamesPlayed); }
  PoolData& pool_;
  bool stored_ = false;
};

bool AnotherGame(Console& console) {
  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, 28, " ACTUAL RESULTS UPDATE ");
  console.Locate(10, 25);
  console.Print("UPDATE RESULTS OF ANOTHER GAME?");
  console.Locate(12, 38);
  console.Print("Y/N");
  for (;;) {
    console.Locate(12, 42);
    console.Blanks(36);
    console.Locate(12, 42);
    std::string answer = console.ReadLine();
    if (answer == "Y" || answer == "y") return true;
    if (answer == "N" || answer == "n") return false;
  }
}

}  // namespace

void RunResultsUpdate(Program& program) {
  Console& console = program.console;
  PoolData& pool = program.pool;

  console.Clear();
  TitleBanner(console);
  DrawGuardScreen(console);
  console.DiscardTypeahead();
  console.Locate(23, 32);
  if (!ConfirmingWord(console.ReadLine())) return;

  LoadStoredTotals(program.files, pool, program.standings);
  for (;;) {
    program.standings.maxTotal = MaxTotal(pool.teamCount);
    EnteredGame game;
    {
      // F5 leaves the entry of a game; once a game is confirmed its storing runs to the end.
      ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
      game = EnterGame(program, ResultsUpdateEntryStyle());
    }
    PendingGame pending(pool, game);
    CalculateAndStore(program, game.tie);
    pending.Stored();

    if (AllGamesStored(pool.teamCount, pool.gamesPlayed)) return;
    if (!AnotherGame(console)) return;
  }
}

}  // namespace scorvane
