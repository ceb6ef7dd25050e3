/*
 * Asks the operator for one game and hands back winner, loser and tie flag, storing nothing
 * itself. EnterGame draws the fixed screen once, then loops: a team number is read until
 * CheckedWinningTeam accepts it, both teams are shown, and Confirmation decides whether to return
 * or start over. The style passed in supplies the frame, the return line and the tie spellings, so
 * both kinds of entry share this path.
 */
#include "results/game_entry.h"

#include <algorithm>
#include <optional>

#include "base/number_forms.h"
#include "console/screen_pieces.h"
#include "results/entry_pieces.h"

namespace scorvane {

const GameEntryStyle& ResultsUpdateEntryStyle() {
  static const GameEntryStyle kStyle{28,
                                     " ACTUAL RESULTS UPDATE ",
                                     "To return to menu: Press  FUNCT. 5, then ENTER",
                                     {"TIE", "tie", "TIe", "Tie", "tiE", "TiE"}};
  return kStyle;
}

const GameEntryStyle& WhatIfEntryStyle() {
  static const GameEntryStyle kStyle{24,
                                     " CALCULATE `WHAT IF' SCENARIO ",
                                     "To return to menu: Press FUNCT. 5 then press ENTER",
                                     {"TIE", "tie", "Tie", "TiE"}};
  return kStyle;
}

namespace {

// The checks of an entered winning team, in the order the operator meets them. Returns the team,
// or 0 after showing why the entry is refused (an empty entry silently).
int CheckedWinningTeam(Console& console, const PoolData& pool, const std::string& entered) {
  if (entered.empty()) return 0;
  // At most two digits are taken: 05 gives team 5, while 123 and 5A give no value.
  std::optional<int> typed = DigitsValue(entered, 2);
  if (!typed || *typed == 0 || *typed > pool.teamCount) {
    TeamNumberWarning(console);
    return 0;
  }
  const int team = *typed;
  int opponent = Opponent(team);
  // Results are kept from index 1. With team 3 stored as a winner, 3 is refused as already entered
  // and 4 as its opponent.
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    const ResultEntry& stored = pool.results[static_cast<size_t>(g)];
    if (stored.winningTeam == team) {
      AlreadyWinnerWarning(console);
      return 0;
    }
    if (stored.winningTeam == opponent) {
      OpponentWarning(console);
      return 0;
    }
  }
  return team;
}

enum class Answer { kWon, kTied, kWrong };

// The confirmation question, asked until the answer is one it knows.
Answer Confirmation(Console& console, const GameEntryStyle& style) {
  for (;;) {
    console.Locate(20, 24);
    console.Print("IS THIS CORRECT?  Y/N/Tie ");
    // The question fills columns 24 to 49; 31 blanks wipe an earlier answer from column 50 to 80.
    console.Blanks(31);
    console.Locate(20, 50);
    std::string answer = console.ReadLine();
    if (answer == "Y" || answer == "y") return Answer::kWon;
    if (std::find(style.tieAnswers.begin(), style.tieAnswers.end(), answer) !=
        style.tieAnswers.end()) {
      return Answer::kTied;
    }
    if (answer == "N" || answer == "n") return Answer::kWrong;
  }
}

}  // namespace

EnteredGame EnterGame(Program& program, const GameEntryStyle& style) {
  Console& console = program.console;
  const PoolData& pool = program.pool;

  console.Clear();
  TitleBanner(console);
  DoubleFrame(console, 2, style.frameColumn, style.frameTitle);
  // Brings the cursor to row 6, column 1, where the left half of the list begins.
  console.LineEnd();
  GameList(console, pool.teamName, pool.teamCount);
  console.Locate(22, 14);
  console.Print(style.returnLine);

  for (;;) {
    // Clears the losing team and the question of an earlier attempt.
    console.Locate(18, 10);
    console.Blanks(68);
    console.Locate(20, 20);
    console.Blanks(40);

    int winner = 0;
    while (winner == 0) {
      console.Locate(16, 10);
      console.Print("WINNING TEAM NO.: ");
      console.Locate(16, 28);
      // Columns 28 to 80 are wiped, which also removes the winner's name shown from column 42
      // before an N answer.
      console.Blanks(53);
      console.Locate(16, 28);
      std::string entered = console.ReadLine();
      // Cleared only after the next line is read, so a warning stays visible while the operator
      // types, and before the check, which may put up a new one.
      ClearMessageLine(console);
      winner = CheckedWinningTeam(console, pool, entered);
      // A long entry wraps onto the rows below the field, which the next question leaves alone.
      if (winner == 0) console.ClearLastEntry();
    }
    int loser = Opponent(winner);

    console.Locate(16, 42);
    console.Print("WINNING TEAM: ");
    console.Print(TeamName(pool, winner));
    // Starting one column further right than the row 16 label lines the two rows up: the losing
    // number's digits begin in column 28 and both names in column 56.
    console.Locate(18, 11);
    console.Print("LOSING TEAM NO.:");
    console.PrintNumberItem(loser);
    console.Tab(43);
    console.Print("LOSING TEAM: ");
    console.Print(TeamName(pool, loser));

    Answer answer = Confirmation(console, style);
    // A tie still carries both numbers, the entered team as winner; N goes round again with a
    // fresh team number.
    if (answer != Answer::kWrong) return {winner, loser, answer == Answer::kTied};
  }
}

}  // namespace scorvane
