/*
 * Drives the what-if from typed input on a headless terminal and checks totals, order, screens,
 * printed bytes and file operations. Store writes a pool with some games already played and starts
 * it up, while the same games are scored in an oracle that works from the picks. Tests then queue
 * keys, run the what-if and compare memory with the oracle plus one more game. Where the script
 * stops at the output question, the hypothetical totals are still in memory to be checked; a run
 * through the whole report ends with them reset.
 */
#include "whatif/what_if.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/standings_report.h"
#include "results/results_update.h"
#include "scoring/standings_order.h"
#include "support/headless_terminal.h"
#include "support/program_fixture.h"
#include "support/scoring_oracle.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;
using testing::ProgramFixture;
using testing::RowHistory;
using testing::RowOf;
using testing::ScoringOracle;

// The team number typed at entry also fixes the game: 8 means game 4, teams 7 and 8. Without a tie
// it is the winner; with one, either team of the game will do.
struct Game {
  int entered;
  bool tie;
};

// A 28-team pool of 20 participants with the default picks. The totals the test expects are
// worked out from the picks, apart from the scoring code.
class WhatIfTest : public ProgramFixture {
 protected:
  // Writes the pool with these games stored: .CUR, .DAT, .RES and the standings file.
  void Store(const std::vector<Game>& games) {
    // The count goes into the builder before WriteTo, so that the .CUR record agrees with the
    // result lines put below.
    builder.gamesPlayed = static_cast<int>(games.size());
    builder.WriteTo(files);
    std::string results;
    for (const Game& game : games) {
      // The oracle adds up and is not cleared here, so a test calls Store once. Entry {5, true}
      // scores a tie and gives the line "5,6,7".
      stored.Score(game.entered, game.tie);
      results += std::to_string(game.entered) + "," + std::to_string(Opponent(game.entered)) + "," +
                 (game.tie ? "7" : "4") + "\r\n";
    }
    // With no game stored, neither .RES nor .STA is put.
    if (!games.empty()) {
      files.Put("OFFICE.RES", results);
      std::string standings;
      for (int p = builder.participants; p >= 1; --p) {
        standings += std::to_string(p) + "," + std::to_string(stored.scored(p)) + "," +
                     std::to_string(stored.lost(p)) + "," + std::to_string(stored.bestPossible(p)) +
                     "\r\n";
      }
      files.Put("OFFICE.STA", standings);
    }
    StartUpPool();
  }

  // The stored totals with one more result.
  ScoringOracle With(const Game& game) const {
    // Scoring a copy keeps the stored totals unchanged, so several cases can each add their own
    // game to the same start.
    ScoringOracle totals = stored;
    totals.Score(game.entered, game.tie);
    return totals;
  }

  void ExpectTotals(const ScoringOracle& totals) const {
    const StandingsTable& standings = program.standings;
    for (int p = 1; p <= builder.participants; ++p) {
      auto slot = static_cast<size_t>(p);
      EXPECT_EQ(standings.pointsScored[slot], totals.scored(p)) << "participant " << p;
      EXPECT_EQ(standings.pointsLost[slot], totals.lost(p)) << "participant " << p;
      EXPECT_EQ(standings.bestPossible[slot], totals.bestPossible(p)) << "participant " << p;
    }
  }

  // The in-memory totals, and the sorted keys in the order of those totals.
  void ExpectStandings(const ScoringOracle& totals) const {
    ExpectTotals(totals);
    const StandingsTable& standings = program.standings;
    std::vector<int> order;
    // Position 1 is first place. The participant is read back from the sorted key, so this checks
    // the keys as well as the sort.
    for (int r = 1; r <= builder.participants; ++r) {
      order.push_back(ParticipantAtPosition(standings, r));
    }
    EXPECT_EQ(order, totals.Order());
  }

  // Declared before the oracle, which is initialised from it; members are built in order of
  // declaration.
  PoolBuilder builder;
  ScoringOracle stored{builder};
};

TEST_F(WhatIfTest, EntryScreenHasItsOwnFrameAndReturnLineAndF5LeavesIt) {
  Store({{2, false}});
  // F5 is queued ahead of the 8, so the run leaves during entry, before a result is applied.
  PressF5();
  TypeLine("8");
  EXPECT_EQ(Run(RunWhatIf), Ended::kReturnToMenu);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(ScreenLine(2), RowOf({{24, "\xC9" + std::string(30, '\xCD') + "\xBB"}}));
  // The title with its blanks is 30 characters, the same as the bars above and below it.
  EXPECT_EQ(ScreenLine(3), RowOf({{24, "\xBA CALCULATE `WHAT IF' SCENARIO \xBA"}}));
  EXPECT_EQ(ScreenLine(4), RowOf({{24, "\xC8" + std::string(30, '\xCD') + "\xBC"}}));
  EXPECT_EQ(ScreenLine(22), RowOf({{14, "To return to menu: Press FUNCT. 5 then press ENTER"}}));
  EXPECT_FALSE(console.trap().armed());
  ExpectTotals(stored);  // as stored, nothing of game 4
}

TEST_F(WhatIfTest, TotalsAndOrderIncludeTheHypotheticalGame) {
  const struct {
    const char* entered;
    const char* answer;
    Game game;
  } cases[] = {{"8", "y", {8, false}},
               {"08", "Y", {8, false}},
               {"7", "Tie", {7, true}},
               {"8", "TiE", {8, true}}};
  // Stored once for all four cases: each run has to load the stored totals again, or the game of
  // the case before would still be counted.
  Store({{2, false}, {5, true}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entered) + " " + c.answer);
    TypeLine(c.entered);
    TypeLine(c.answer);
    EXPECT_THROW(RunWhatIf(program), ScriptExhausted);  // waiting at the output question

    ExpectStandings(With(c.game));  // a tie's totals, or a win's
    // The hypothetical teams stand in slot 3, but the count stays at 2, so the slot is not taken
    // for a stored game.
    EXPECT_EQ(program.pool.gamesPlayed, 2);
    EXPECT_EQ(program.pool.results[3].winningTeam, c.game.entered);
    EXPECT_EQ(program.pool.results[3].losingTeam, Opponent(c.game.entered));
    EXPECT_EQ(ScreenLine(3), RowOf({{24, "\xBA CALCULATE `WHAT IF' SCENARIO \xBA"}}));
    EXPECT_EQ(ScreenLine(7), RowOf({{24, "DO YOU WANT THE STANDINGS TO BE -"}}));
    EXPECT_FALSE(console.trap().armed());
  }
}

TEST_F(WhatIfTest, ListsUnderTheWhatIfHeadingAndWritesNoFile) {
  Store({{2, false}, {5, true}});
  program.pool.teamName[8] = "BEARS";  // the what-if reads the .CUR record again, not the teams
  auto before = files.files();
  size_t operationsBefore = files.log().size();

  TypeLine("8");
  TypeLine("y");
  TypeLine("S");
  // One key for each page: 20 places at 17 to a page make two.
  Type("  ");
  EXPECT_EQ(Run(RunWhatIf), Ended::kNormally);
  EXPECT_TRUE(terminal.scriptDone());
  EXPECT_EQ(ScreenLine(3), RowOf({{21, "IF BEARS WINS, THE STANDINGS WOULD BE:"}}));

  ScoringOracle expected = With({8, false});
  std::vector<int> order = expected.Order();
  for (int place = 18; place <= 20; ++place) {  // page 2
    int p = order[static_cast<size_t>(place - 1)];
    std::string row = ScreenLine(6 + place - 18);
    // The last number starts at offset 70 and is three wide, which makes 73.
    ASSERT_EQ(row.size(), 73u) << row;
    EXPECT_EQ(row.substr(10, 4), " " + std::to_string(place) + " ");
    EXPECT_EQ(row.substr(15, 28),
              "PLAYER " + std::to_string(p) + std::string(p < 10 ? 20 : 19, ' '));
    EXPECT_EQ(std::stoi(row.substr(43, 3)), expected.scored(p));
    EXPECT_EQ(std::stoi(row.substr(57, 3)), expected.lost(p));
    EXPECT_EQ(std::stoi(row.substr(70, 3)), expected.bestPossible(p));
  }

  EXPECT_EQ(files.files(), before);
  // Comparing contents alone would miss a file rewritten with the same bytes, so each logged
  // operation must also begin with "read ".
  for (size_t i = operationsBefore; i < files.log().size(); ++i) {
    EXPECT_EQ(files.log()[i].rfind("read ", 0), 0u) << files.log()[i];
  }
  EXPECT_EQ(program.pool.gamesPlayed, 2);
  EXPECT_EQ(program.standings.pointsLost[1], 0);  // the report's closing reset
}

// The printed places of one copy: from the column titles to the form feed.
std::string PrintedPlaces(const std::string& printed) {
  const std::string columnTitles = "POSSIBLE\n\n\r\n";
  size_t from = printed.find(columnTitles);
  if (from == std::string::npos) return {};
  from += columnTitles.size();
  // Without a form feed the length becomes huge, and substr then takes everything to the end.
  return printed.substr(from, printed.find('\f', from) - from);
}

TEST_F(WhatIfTest, PrintsThePlacesThatStoringTheSameResultPrints) {
  Store({{2, false}, {5, true}});
  TypeLine("8");
  TypeLine("y");
  TypeLine("P");
  TypeLine("1");
  ASSERT_EQ(Run(RunWhatIf), Ended::kNormally);
  std::string whatIf = PrintedPlaces(Printed());
  // One line for each participant. This also rules out an empty result, which would make the
  // comparison at the end pass for nothing.
  EXPECT_EQ(std::count(whatIf.begin(), whatIf.end(), '\n'), 20);

  // Printed output accumulates, so the second report is cut out from here. The what-if has to come
  // first, because storing the result uses up game 4.
  size_t start = Printed().size();
  TypeLine("HOYBSZC");
  TypeLine("8");
  TypeLine("y");
  TypeLine("N");
  ASSERT_EQ(Run(RunResultsUpdate), Ended::kNormally);
  TypeLine("P");
  TypeLine("1");
  ASSERT_EQ(Run(RunStandingsReport), Ended::kNormally);
  EXPECT_EQ(PrintedPlaces(Printed().substr(start)), whatIf);
}

TEST_F(WhatIfTest, OnlyFourSpellingsOfTieAreTaken) {
  Store({{2, false}});
  TypeLine("2");  // game 1 has its result: refused through either team
  TypeLine("1");
  TypeLine("8");
  // Neither spelling settles the question, so the "y" after them still answers for team 8.
  TypeLine("TIe");
  TypeLine("tiE");
  TypeLine("y");
  EXPECT_THROW(RunWhatIf(program), ScriptExhausted);
  EXPECT_EQ(Bells(), 2);
  ExpectStandings(With({8, false}));  // a win's totals: the misspelt ties were not taken
}

TEST_F(WhatIfTest, ShowsCalculatingThenSortingOnRow10) {
  Store({});
  RowHistory row10(10);
  // Both messages are replaced before the run stops, so row 10 is noted at each of the first 5000
  // polls.
  for (int n = 1; n <= 5000; ++n) {
    terminal.AtPoll(n, [this, &row10](HeadlessTerminal&) { row10.Note(console.screen()); });
  }
  TypeLine("8");
  TypeLine("y");
  EXPECT_THROW(RunWhatIf(program), ScriptExhausted);
  const std::vector<std::string>& rows = row10.texts();
  auto calculating = std::find(rows.begin(), rows.end(), RowOf({{31, "CALCULATING TOTALS"}}));
  ASSERT_NE(calculating, rows.end());
  // The search starts at the first message, so it also proves the order of the two.
  EXPECT_NE(std::find(calculating, rows.end(), RowOf({{37, "SORTING"}})), rows.end());
}

TEST_F(WhatIfTest, WithNoGameStoredEveryoneStartsFromZeroAfterAStoppedPrintout) {
  Store({});
  TypeLine("8");
  TypeLine("y");
  TypeLine("P");
  TypeLine("1");
  // F5 comes once 600 more bytes are printed, in the middle of the copy; the missing form feed
  // below confirms it.
  PressF5Once([this, start = Printed().size()] { return Printed().size() >= start + 600; });
  EXPECT_EQ(Run(RunWhatIf), Ended::kReturnToMenu);
  EXPECT_EQ(Printed().find('\f'), std::string::npos);
  EXPECT_NE(program.standings.pointsScored, StandingsTable{}.pointsScored);  // left as they were

  size_t operationsBefore = files.log().size();
  // Team 10 plays in game 5, not game 4, so points left over from the stopped run would show in
  // the totals.
  TypeLine("10");
  TypeLine("y");
  EXPECT_THROW(RunWhatIf(program), ScriptExhausted);
  ScoringOracle fromZero(builder);
  fromZero.Score(10, false);
  ExpectStandings(fromZero);
  for (size_t i = operationsBefore; i < files.log().size(); ++i) {
    EXPECT_EQ(files.log()[i], "read OFFICE.CUR");  // neither the standings file nor .RES
  }
}

}  // namespace
}  // namespace scorvane
