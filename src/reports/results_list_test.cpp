/*
 * Tests the results list from stored files through to screen rows and printer bytes. StoredResults
 * writes a pool and its results to the file system in memory and loads them as at start-up; the
 * test then queues an answer line and one key, and runs the operation. Because the operation reads
 * the files again, some tests change the memory or remove a file between start-up and the run.
 */
#include "reports/results_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::Blanks;
using testing::Picture;
using testing::PoolBuilder;
using testing::ProgramFixture;

const std::string kCrLf = "\r\n";

using testing::RowOf;

class ResultsListTest : public ProgramFixture {
 protected:
  // A pool on disk with these results stored, loaded as start-up loads it.
  void StoredResults(const std::string& resBytes, int gamesPlayed, int teams = 36) {
    // The files must be complete before StartUpPool reads them, so the pool and its results are
    // written first.
    pool.teams = teams;
    pool.gamesPlayed = gamesPlayed;
    pool.WriteTo(files);
    files.Put("OFFICE.RES", resBytes);
    StartUpPool();
  }

  // Describes the pool as it goes to disk; program.pool is the copy in memory that the operation
  // works on.
  PoolBuilder pool;
};

TEST_F(ResultsListTest, TheChoiceScreen) {
  StoredResults("2,1,4\r\n", 1);
  // With nothing typed, the first read of the answer ends the run and leaves the choice screen
  // standing.
  EXPECT_THROW(RunResultsList(program), ScriptExhausted);
  EXPECT_EQ(ScreenPicture(), Picture(R"(
                                                                   The Scorvane
                             ╔══════════════════╗
                             ║ RESULTS OF GAMES ║
                             ╚══════════════════╝


                        DO YOU WANT THE RESULTS TO BE -


                         DISPLAYED ON THE SCREEN  (S)

                                    -OR-

                             SENT TO THE PRINTER  (P)

 ______________________________________________________________________________
)"));
}

TEST_F(ResultsListTest, OneGameOnRowSix) {
  // A record holds the winner, the loser and the kind of result: 4 is a win, and 7, used further
  // down, a tie.
  StoredResults("8,7,4\r\n", 1);
  TypeLine("S");
  // The line answers the choice; this single key answers the wait under the list.
  Type("x");
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  EXPECT_EQ(ScreenLine(3), RowOf({{29, "RESULTS of GAMES PLAYED"}}));
  EXPECT_EQ(ScreenLine(4), RowOf({{35, "OFFICE POOL"}}));  // 11 characters: 40 - 5
  EXPECT_EQ(ScreenLine(5), "");
  EXPECT_EQ(ScreenLine(6), RowOf({{17, "TEAM 8"}, {36, "Defeated"}, {52, "TEAM 7"}}));
  EXPECT_EQ(ScreenLine(7), "");
  EXPECT_EQ(ScreenLine(24), RowOf({{27, "Press any key to continue"}}));
  EXPECT_TRUE(terminal.scriptDone());
}

TEST_F(ResultsListTest, EighteenGamesFillRowsSixToTwentyThreeWithATie) {
  std::string res;
  for (int game = 1; game <= 18; ++game) {
    // Game 5 pairs teams 10 and 9 and is the tie; game 18 pairs teams 36 and 35.
    int winner = 2 * game;
    res += std::to_string(winner) + "," + std::to_string(winner - 1) + (game == 5 ? ",7" : ",4") +
           kCrLf;
  }
  // This list counts from 0 and the teams from 1, so index 9 is team 10, the first team of game 5.
  pool.teamNames.resize(36);
  for (int t = 1; t <= 36; ++t)
    pool.teamNames[static_cast<size_t>(t - 1)] = "T" + std::to_string(t);
  // A long first name is overwritten from column 36 on.
  pool.teamNames[9] = "A VERY LONG TEAM NAME HERE";
  StoredResults(res, 18);
  TypeLine("s");
  Press(kKeyF5);  // an extended key counts as any key
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  // The banner is still on row 1, so filling rows 23 and 24 has not scrolled the screen.
  EXPECT_EQ(ScreenLine(1), Blanks(67) + "The Scorvane");
  EXPECT_EQ(ScreenLine(6), RowOf({{17, "T2"}, {36, "Defeated"}, {52, "T1"}}));
  EXPECT_EQ(ScreenLine(10),
            RowOf({{17, "A VERY LONG TEAM NAME HERE"}, {36, "Tied with"}, {52, "T9"}}));
  // From column 17 there is room for 19 letters of the name before "Tied with" starts at 36; with
  // its 9 letters that makes 28.
  EXPECT_EQ(ScreenLine(10).substr(16, 28), "A VERY LONG TEAM NATied with");
  EXPECT_EQ(ScreenLine(23), RowOf({{17, "T36"}, {36, "Defeated"}, {52, "T35"}}));
  EXPECT_EQ(ScreenLine(24), RowOf({{27, "Press any key to continue"}}));
  EXPECT_EQ(Bells(), 0);
}

TEST_F(ResultsListTest, ThePrintedList) {
  pool.teamNames = {"BEARS", "PACKERS", "JETS", "GIANTS"};
  StoredResults("3,4,4\r\n2,1,7\r\n", 2, 4);
  TypeLine("P");
  Type(" ");
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  EXPECT_EQ(ScreenLine(19), RowOf({{24, "SET YOUR PRINTER TO TOP OF FORM."}}));
  EXPECT_EQ(ScreenLine(21), RowOf({{22, "THEN PRESS ANY KEY TO START PRINTING"}}));
  // In the first game 14 blanks and "JETS" make 18 columns, so the tab to 36 adds 17. "Defeated"
  // then ends in column 43, and the tab to 55 adds 11. The double-width code takes no column, so
  // the heading still gets 8 blanks.
  const std::string expected = "\x1b@" + kCrLf +                                             //
                               "\n\n\n\n\n" + kCrLf +                                        //
                               "\x0e" + Blanks(8) + "RESULTS of GAMES PLAYED\n\n" + kCrLf +  //
                               Blanks(34) + "OFFICE POOL\n\n\n\n" + kCrLf +                  //
                               Blanks(14) + "JETS" + Blanks(17) + "Defeated" + Blanks(11) +
                               "GIANTS\n" + kCrLf + Blanks(14) + "PACKERS" + Blanks(14) +
                               "Tied with" + Blanks(10) + "BEARS\n" + kCrLf + "\f";
  EXPECT_EQ(Printed(), expected);
}

TEST_F(ResultsListTest, TheTitleIsCentredByItsHalfLengthRoundedDown) {
  struct Case {
    std::string title;
    int column;
  };
  // The longest title, 78 characters, gives 40 - 39 and so starts in column 1.
  const Case cases[] = {{"", 40}, {"A", 40}, {"AB", 39}, {"ABCDE", 38}, {std::string(78, 'T'), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title.size());
    pool.title = c.title;
    StoredResults("2,1,4\r\n", 1, 2);
    TypeLine("S");
    Type(" ");
    ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
    EXPECT_EQ(ScreenLine(4), RowOf({{c.column, c.title}}));
  }
}

TEST_F(ResultsListTest, OnlyTheFourLettersChoose) {
  StoredResults("2,1,4\r\n", 1, 2);
  struct Case {
    std::vector<std::string> lines;
    bool printed;
  };
  const Case cases[] = {
      {{"S"}, false},
      {{"s"}, false},
      {{"P"}, true},
      {{"p"}, true},
      // Refused silently: each is asked again, and the printer answer that follows decides.
      {{"", "P"}, true},
      {{"SCREEN", "P"}, true},
      {{" S", "P"}, true},
      {{"S ", "P"}, true},
      {{"X", "P"}, true},
      {{"PRINT", "S"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.front() + "/" + c.lines.back());
    // Without a new sink, the output of earlier printer cases would make the last case, which goes
    // to the screen, look printed.
    printerSink = MemoryPrinterSink{};
    for (const std::string& line : c.lines) TypeLine(line);
    // One key serves either way: it ends the wait under the list or starts the printout.
    Type(" ");
    ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
    EXPECT_EQ(!Printed().empty(), c.printed);
    EXPECT_EQ(Bells(), 0);
    // Nothing is left over, so the refused line was read and the question asked again.
    EXPECT_TRUE(terminal.scriptDone());
  }
}

TEST_F(ResultsListTest, WhatIsListedComesFromDiskNotFromMemory) {
  StoredResults("4,3,4\r\n", 1);
  // As if another operation had left other results and counts in memory.
  program.pool.gamesPlayed = 2;
  // Neither of these two results is on disk, so either one on the screen would show that memory
  // had been listed.
  program.pool.results[1] = {1, 2, kResultTied};
  program.pool.results[2] = {5, 6, kResultWon};
  TypeLine("S");
  Type(" ");
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  EXPECT_EQ(ScreenLine(6), RowOf({{17, "TEAM 4"}, {36, "Defeated"}, {52, "TEAM 3"}}));
  EXPECT_EQ(ScreenLine(7), "");
  // The count in memory has been replaced as well, not just passed over for the listing.
  EXPECT_EQ(program.pool.gamesPlayed, 1);
}

TEST_F(ResultsListTest, FiveIsNotTheReturnKeyHere) {
  StoredResults("2,1,4\r\n", 1, 2);
  // Pressed while the choice is asked for, F5 neither leaves the operation nor spoils the "P" that
  // follows.
  PressF5();
  TypeLine("P");
  PressF5();  // starts the printout like any other key
  ASSERT_EQ(Run(RunResultsList), Ended::kNormally);
  EXPECT_EQ(Bells(), 0);
  // The closing form feed is the last byte, so the printout ran to its end.
  EXPECT_EQ(Printed().back(), '\f');
}

TEST_F(ResultsListTest, AMissingResultsFileIsAFileError) {
  pool.gamesPlayed = 1;
  pool.WriteTo(files);
  files.Put("OFFICE.RES", "2,1,4\r\n");
  StartUpPool();
  // Removed after start-up, which needs the file, so that the failure comes from the operation's
  // own reading.
  files.Remove("OFFICE.RES", 0);
  EXPECT_EQ(Run(RunResultsList), Ended::kError);
  EXPECT_EQ(lastError, error::kFileNotFound);
}

}  // namespace
}  // namespace scorvane
