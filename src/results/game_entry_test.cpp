/*
 * Drives the entry of a game with typed lines and checks the screen, the bells and the pool
 * afterwards. Most tests go through RunResultsUpdate and leave with F5, so the screen is examined
 * as it stood at the question still open. The last test calls EnterGame directly with the what-if
 * style, and so arms F5 itself and reads the returned game. Each test sets up its pool first, with
 * or without a stored result.
 */
#include "results/game_entry.h"

#include <gtest/gtest.h>

#include "console/screen_pieces.h"
#include "results/results_update.h"
#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::FiveParticipants;
using testing::Picture;
using testing::PoolBuilder;
using testing::ProgramFixture;
using testing::RowOf;

// The texts are written out again here, so a change of wording in the warnings fails the tests.
const std::string kTeamNumberMessage = "*** YOU MUST ENTER THE WINNING TEAM'S NUMBER ***";
const std::string kAlreadyWinnerMessage = "*** THIS TEAM HAS ALREADY BEEN ENTERED AS A WINNER ***";
const std::string kOpponentMessage =
    "*** THIS TEAM'S OPPONENT HAS ALREADY BEEN ENTERED AS A WINNER ***";

class GameEntryTest : public ProgramFixture {
 protected:
  // The pool with game 2 stored as given ("3,4,4" or "3,4,7").
  void StartWithGameTwoStored(const std::string& result) {
    // The count of games played must agree with the one line put in the results file, as the entry
    // check looks only at results up to that count.
    PoolBuilder pool = FiveParticipants();
    pool.gamesPlayed = 1;
    pool.WriteTo(files);
    files.Put("OFFICE.RES", result + "\r\n");
    files.Put("OFFICE.STA", "1,5,0,105\r\n3,0,4,101\r\n5,0,5,100\r\n2,0,6,99\r\n4,0,7,98\r\n");
    StartUpPool();
  }
  void StartFresh() {
    // With no result stored, the winner and opponent checks cannot refuse a team from 1 to 28.
    FiveParticipants().WriteTo(files);
    StartUpPool();
  }
  // Runs the update from the guard screen through the given lines, then leaves with F5.
  Ended EnterThenLeave(std::initializer_list<std::string_view> lines) {
    // The whole script is queued before the run starts. The first line answers the guard screen,
    // and the empty line at the end is the ENTER that F5 needs after it.
    TypeLine("HOYBSZC");
    for (std::string_view line : lines) TypeLine(line);
    PressF5();
    TypeLine("");
    return Run(RunResultsUpdate);
  }
};

TEST_F(GameEntryTest, EntryScreen) {
  StartFresh();
  // No team is typed, so the picture shows the screen at its first question: 14 games, nine on the
  // left and five on the right.
  ASSERT_EQ(EnterThenLeave({}), Ended::kReturnToMenu);
  EXPECT_EQ(ScreenPicture(), Picture(R"(
                                                                   The Scorvane
                           ╔═══════════════════════╗
                           ║ ACTUAL RESULTS UPDATE ║
                           ╚═══════════════════════╝

 1  TEAM 1          2  TEAM 2           19 TEAM 19          20 TEAM 20
 3  TEAM 3          4  TEAM 4           21 TEAM 21          22 TEAM 22
 5  TEAM 5          6  TEAM 6           23 TEAM 23          24 TEAM 24
 7  TEAM 7          8  TEAM 8           25 TEAM 25          26 TEAM 26
 9  TEAM 9          10 TEAM 10          27 TEAM 27          28 TEAM 28
 11 TEAM 11         12 TEAM 12
 13 TEAM 13         14 TEAM 14
 15 TEAM 15         16 TEAM 16
 17 TEAM 17         18 TEAM 18

         WINNING TEAM NO.:





             To return to menu: Press  FUNCT. 5, then ENTER
)"));
}

TEST_F(GameEntryTest, RefusedEntriesWithTheirMessagesAndBells) {
  struct Case {
    const char* entered;
    const std::string* message;  // nullptr: refused silently
    int column = 16;             // where the message stands on row 24
  };
  // The number cases cover zero, too many digits, signs, blanks, letters and numbers above the 28
  // teams. The last two rely on the stored game, won by team 3 against team 4.
  const Case cases[] = {
      {"", nullptr},
      {"0", &kTeamNumberMessage},
      {"00", &kTeamNumberMessage},
      {"123", &kTeamNumberMessage},
      {"5A", &kTeamNumberMessage},
      {"A5", &kTeamNumberMessage},
      {" 5", &kTeamNumberMessage},
      {"5 ", &kTeamNumberMessage},
      {"+5", &kTeamNumberMessage},
      {"-5", &kTeamNumberMessage},
      {"29", &kTeamNumberMessage},
      {"99", &kTeamNumberMessage},
      {"3", &kAlreadyWinnerMessage, 14},
      {"4", &kOpponentMessage, 8},
  };
  // Both stored lines name team 3 as winner and differ only in the last number, which must not
  // change what is refused.
  for (const char* stored : {"3,4,4", "3,4,7"}) {
    StartWithGameTwoStored(stored);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("stored ") + stored + ", entered \"" + c.entered + "\"");
      // Bells add up over the runs, so each case compares with the count before it.
      int bellsBefore = Bells();
      ASSERT_EQ(EnterThenLeave({c.entered}), Ended::kReturnToMenu);
      // The screen as the operator sees it at the next question: the message stays, the field
      // is empty, no team is shown.
      EXPECT_EQ(ScreenLine(24), c.message == nullptr ? "" : RowOf({{c.column, *c.message}}));
      EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.:"}}));
      EXPECT_EQ(ScreenLine(18), "");
      EXPECT_EQ(Bells() - bellsBefore, (c.message == nullptr ? 0 : 1) + 1);  // and F5's
      // A refused entry stores nothing, which also lets the cases share one started pool.
      EXPECT_EQ(program.pool.gamesPlayed, 1);
    }
  }
}

TEST_F(GameEntryTest, RefusedLongEntryLeavesNothingOnTheRowsItWrappedOnto) {
  StartFresh();
  std::string digits;
  while (digits.size() < 300) digits += "1234567890";
  // The field runs from row 16, column 28 to the end of the row; longer entries wrap onto rows
  // 17 to 19, and the entry takes at most 255 characters.
  for (size_t length : {53, 54, 133, 200, 255, 300}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(EnterThenLeave({digits.substr(0, length)}), Ended::kReturnToMenu);
    // Row 14 holds the last game of the left half, just above the entry rows, and must survive the
    // clearing.
    EXPECT_EQ(ScreenLine(14), RowOf({{1, " 17 "}, {5, "TEAM 17"}, {20, " 18 "}, {24, "TEAM 18"}}));
    EXPECT_EQ(ScreenLine(15), "");
    EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.:"}}));
    for (int row = 17; row <= 21; ++row) EXPECT_EQ(ScreenLine(row), "") << "row " << row;
    EXPECT_EQ(ScreenLine(22), RowOf({{14, "To return to menu: Press  FUNCT. 5, then ENTER"}}));
    EXPECT_EQ(ScreenLine(24), RowOf({{16, kTeamNumberMessage}}));
  }
}

TEST_F(GameEntryTest, AcceptedEntryShowsBothTeams) {
  struct Case {
    const char* entered;
    int winner, loser;
  };
  StartFresh();
  // An odd team's opponent is the next number and an even team's the one before, so 27 and 28 are
  // tried both ways at the upper end. 05 stays on row 16 as typed, though it counts as team 5.
  for (Case c : {Case{"5", 5, 6}, Case{"05", 5, 6}, Case{"28", 28, 27}, Case{"27", 27, 28},
                 Case{"1", 1, 2}}) {
    SCOPED_TRACE(c.entered);
    ASSERT_EQ(EnterThenLeave({c.entered}), Ended::kReturnToMenu);
    std::string winner = std::to_string(c.winner);
    std::string loser = std::to_string(c.loser);
    EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.: " + std::string(c.entered)},
                                     {42, "WINNING TEAM: TEAM " + winner}}));
    // The number item brings its own blank on each side, hence the one after the loser.
    EXPECT_EQ(ScreenLine(18),
              RowOf({{11, "LOSING TEAM NO.: " + loser + " "}, {43, "LOSING TEAM: TEAM " + loser}}));
    EXPECT_EQ(ScreenLine(20), RowOf({{24, "IS THIS CORRECT?  Y/N/Tie"}}));
  }
  // Five teams were accepted but none confirmed, so leaving at the question must store no game.
  EXPECT_EQ(program.pool.gamesPlayed, 0);
}

TEST_F(GameEntryTest, NoAsksForTheTeamAgainWithRowsClearedOtherAnswersAskAgain) {
  StartFresh();
  // After n the run stops at a new team question, so the rows of the first attempt must already be
  // blank.
  ASSERT_EQ(EnterThenLeave({"5", "n"}), Ended::kReturnToMenu);
  EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.:"}}));
  EXPECT_EQ(ScreenLine(18), "");
  EXPECT_EQ(ScreenLine(20), "");

  // Answers are compared whole and by case: the two tie spellings outside the list, the full word
  // and the letters with a trailing blank are all turned down. Row 20 then shows the bare
  // question, the last answer wiped.
  ASSERT_EQ(EnterThenLeave({"5", "tIE", "tIe", "", "YES", "x", "N ", "y "}), Ended::kReturnToMenu);
  EXPECT_EQ(ScreenLine(16), RowOf({{10, "WINNING TEAM NO.: 5"}, {42, "WINNING TEAM: TEAM 5"}}));
  EXPECT_EQ(ScreenLine(20), RowOf({{24, "IS THIS CORRECT?  Y/N/Tie"}}));
  EXPECT_EQ(program.pool.gamesPlayed, 0);
  EXPECT_FALSE(files.Exists("OFFICE.RES"));
}

TEST_F(GameEntryTest, WhatIfStyleHasItsFrameReturnLineAndFourTieSpellings) {
  StartFresh();
  // EnterGame leaves the arming of F5 to its caller; in the other tests the call goes through
  // RunResultsUpdate.
  ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
  TypeLine("8");
  // TIe and tiE count as a tie in the results update but not here, so each brings the question
  // back and only TiE ends the entry.
  TypeLine("TIe");
  TypeLine("tiE");
  TypeLine("TiE");
  EnteredGame game = EnterGame(program, WhatIfEntryStyle());
  EXPECT_EQ(game.winningTeam, 8);
  EXPECT_EQ(game.losingTeam, 7);
  EXPECT_TRUE(game.tie);
  // All four lines must have been read; had TIe been accepted, two would be left over.
  EXPECT_TRUE(terminal.scriptDone());
  console.Show();
  EXPECT_EQ(ScreenLine(2), RowOf({{24, "\xC9" + Repeat(0xCD, 30) + "\xBB"}}));
  EXPECT_EQ(ScreenLine(3), RowOf({{24, "\xBA CALCULATE `WHAT IF' SCENARIO \xBA"}}));
  EXPECT_EQ(ScreenLine(4), RowOf({{24, "\xC8" + Repeat(0xCD, 30) + "\xBC"}}));
  EXPECT_EQ(ScreenLine(22), RowOf({{14, "To return to menu: Press FUNCT. 5 then press ENTER"}}));

  for (const char* answer : {"TIE", "tie", "Tie", "TiE", "y", "Y"}) {
    // Team 1 can win six times in a row because EnterGame leaves the pool unchanged.
    TypeLine("1");
    TypeLine(answer);
    EnteredGame next = EnterGame(program, WhatIfEntryStyle());
    // The answers starting with T or t are the tie spellings; y and Y confirm a plain win.
    EXPECT_EQ(next.tie, answer[0] == 'T' || answer[0] == 't') << answer;
  }
}

}  // namespace
}  // namespace scorvane
