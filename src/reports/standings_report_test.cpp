/*
 * Checks the standings listing on the screen and on paper, comparing printed pages byte by byte.
 * One fixture fills pool and standings in memory and enters at ListStandings; a second writes pool
 * files and enters through RunStandingsReport or the menu. Keys are queued before a run, and a
 * script that runs out throws ScriptExhausted, which leaves the screen standing for inspection. A
 * listing that ends normally zeroes the totals, so a test must fill the pool again before another
 * run. Printed bytes accumulate within a test, which therefore cuts out its own part by start
 * position.
 */
#include "reports/standings_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/error.h"
#include "support/headless_terminal.h"
#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::Blanks;
using testing::Picture;
using testing::PoolBuilder;
using testing::ProgramFixture;

// A screen row or printed line built from the layout: each piece begins at its column.
std::string Line(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line;
  for (const auto& [column, text] : pieces) {
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. On an overlap the
    // resize below would cut off the end of the previous piece, so the row alone might look
    // plausible.
    EXPECT_LE(line.size(), static_cast<size_t>(column - 1)) << "pieces overlap at " << column;
    // Pads up to the column before the piece: after 13 characters, a piece for column 16 gets two
    // blanks in front.
    line.resize(static_cast<size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

std::string At(int column, const std::string& text) { return Line({{column, text}}); }

// A total as the three columns of "###" show it (totals here fit three characters).
std::string Three(int value) {
  std::string digits = std::to_string(value);
  return Blanks(3 - static_cast<int>(digits.size())) + digits;
}

size_t Count(const std::string& text, const std::string& piece) {
  size_t count = 0;
  // The search moves on by one character after a match, so overlapping matches would count
  // separately; the codes counted here cannot overlap themselves.
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) {
    ++count;
  }
  return count;
}

class StandingsReportTest : public ProgramFixture {
 protected:
  void SetUp() override {
    // Yellow on black differs from the column title bar's 15 on 1, so the colour checks can tell
    // the bar from the rows below it.
    console.SetPoolColours({14, 0, 3});
    console.UsePoolColours();
  }

  // The pool as the report finds it after its reload: 28 teams, three games stored (the last won
  // by team 5). Participant p is "PLAYER p" with 2p scored and p - 5 lost; place k lists
  // participant count + 1 - k, so places and participant numbers differ.
  void Fill(int participants) {
    // With 3 participants, place 1 lists participant 3 with 6 scored, -2 lost and 107 best
    // possible. The low numbers give negative points lost, which tests the sign in the
    // three-column pattern.
    PoolData& pool = program.pool;
    pool.participantCount = static_cast<std::int16_t>(participants);
    pool.teamCount = 28;
    pool.gamesPlayed = 3;
    pool.poolTitle = "OFFICE POOL";
    for (int t = 1; t <= 28; ++t)
      pool.teamName[static_cast<size_t>(t)] = "TEAM " + std::to_string(t);
    pool.results[1] = {2, 1, kResultWon};
    pool.results[2] = {10, 9, kResultTied};
    // The last stored game gives the official heading its team, here TEAM 5. With 28 teams the
    // standings become final at 14 games, so 3 keep them official.
    pool.results[3] = {5, 6, kResultWon};
    StandingsTable& standings = program.standings;
    for (int p = 1; p <= participants; ++p) {
      auto slot = static_cast<size_t>(p);
      pool.participantName[slot] = "PLAYER " + std::to_string(p);
      standings.pointsScored[slot] = static_cast<std::int16_t>(2 * p);
      standings.pointsLost[slot] = static_cast<std::int16_t>(p - 5);
      standings.bestPossible[slot] = static_cast<std::int16_t>(105 - (p - 5));
      standings.standingsOrder[slot] = static_cast<std::int16_t>(participants + 1 - p);
    }
    // Back to the stored standings; a what-if test must set its game after calling Fill.
    whatIf.reset();
  }

  // The report from its output question on, as the test set the program up: with the
  // hypothetical game in whatIf, or the stored standings without one.
  const std::function<void(Program&)> ListStandingsAsSetUp = [this](Program& shown) {
    // A null pointer selects the stored standings. The optional is read when the function runs, so
    // a test can still change it after the fixture is built.
    ListStandings(shown, whatIf ? &*whatIf : nullptr);
  };
  std::optional<Hypothetical> whatIf;

  // Inverse of the order Fill writes: of 18 participants, place 1 is participant 18 and place 18
  // is participant 1.
  int ParticipantOf(int place) const { return program.pool.participantCount + 1 - place; }

  // Place k on the screen: its digits end in column 13, the name from 16, totals at 44, 58, 71.
  std::string ScreenPlace(int place) const {
    // Place 9 starts at column 13 and place 10 at column 12, so both end in 13. The last total is
    // Fill's 105 - (p - 5), written as 110 - p.
    int p = ParticipantOf(place);
    std::string number = std::to_string(place);
    return Line({{14 - static_cast<int>(number.size()), number},
                 {16, "PLAYER " + std::to_string(p)},
                 {44, Three(2 * p)},
                 {58, Three(p - 5)},
                 {71, Three(110 - p)}});
  }

  // Place k on paper: digits end in column 13, the name from 17, totals at 47, 57, 67.
  std::string PaperPlace(int place) const {
    // On paper the blanks around the number count as bytes. The number item is blank, digits,
    // blank, so it starts at column 12 for place 9 and column 11 for place 10.
    int p = ParticipantOf(place);
    std::string number = std::to_string(place);
    return Line({{13 - static_cast<int>(number.size()), " " + number + " "},
                 {17, "PLAYER " + std::to_string(p)},
                 {47, Three(2 * p)},
                 {57, Three(p - 5)},
                 {67, Three(110 - p)}}) +
           "\r\n";
  }

  // Page top to column titles of a printed page of the official standings of Fill's pool.
  static std::string PaperHead(int page) {
    // Page 1 opens with two line feeds. Page 2 replaces them with one line feed, its page number
    // from column 72 and another line feed.
    std::string top = page == 1 ? "\n\n" : "\n" + Blanks(71) + "Page 2 \n";
    // The escape byte stands in a literal of its own because E and F are hex digits and would be
    // taken into it. TEAM 5 has 6 letters, so its line is tabbed to (49 - 6) / 2 = 21, which is 20
    // blanks.
    return top +
           "\x1b"
           "E\r\n" +
           "\x0e" + Blanks(14) +
           "OFFICE POOL\n\x1b"
           "F\n\n\r\n" +
           "\x0e\x0f" + Blanks(24) + "OFFICIAL STANDINGS\n\r\n" + "\x0e" + Blanks(20) +
           "INCLUDING THE TEAM 5 GAME\x12\r\n" + "\n\n\r\n" + Blanks(45) + "POINTS" + Blanks(4) +
           "POINTS" + Blanks(2) + "BEST SCORE\r\n" + Blanks(45) + "SCORED" + Blanks(5) + "LOST" +
           Blanks(4) + "POSSIBLE\n\n\r\n";
  }

  // Covers the participants in the pool, the same range that the closing reset clears.
  void ExpectTotalsReset() const {
    for (int p = 1; p <= program.pool.participantCount; ++p) {
      auto slot = static_cast<size_t>(p);
      EXPECT_EQ(program.standings.pointsScored[slot], 0) << p;
      EXPECT_EQ(program.standings.pointsLost[slot], 0) << p;
      EXPECT_EQ(program.standings.bestPossible[slot], 0) << p;
    }
  }

  // Answers "P" and the copies, and returns what the run printed.
  std::string PrintCopies(const std::string& copies) {
    // Earlier printouts of the same test are still in the sink, so the result is cut from the
    // position reached before this run.
    size_t start = Printed().size();
    TypeLine("P");
    TypeLine(copies);
    EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
    return Printed().substr(start);
  }
};

// The first run ends at the question when its script is used up. The second refuses an empty
// answer, takes a small s as S and needs one more key to leave its single page.
TEST_F(StandingsReportTest, OutputQuestionTakesOnlySOrPAndClearsItsField) {
  Fill(3);
  PressF5();  // not armed here: an ordinary key, ignored by the line entry
  TypeLine("x");
  TypeLine("Screen");
  EXPECT_THROW(ListStandingsAsSetUp(program), ScriptExhausted);
  // The refused answers are cleared.
  EXPECT_EQ(ScreenPicture(), Picture(R"(






                       DO YOU WANT THE STANDINGS TO BE -


                         DISPLAYED ON THE SCREEN  (S)

                                    -OR-

                             SENT TO THE PRINTER  (P)

 ______________________________________________________________________________
)"));
  // The cursor waits at the start of the answer field on the -OR- row, as it must once a refused
  // answer has been wiped.
  EXPECT_EQ(console.screen().row(), 12);
  EXPECT_EQ(console.screen().column(), 60);

  TypeLine("");
  TypeLine("s");
  Type(" ");
  EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
  // A refused answer to this question is silent.
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Printed(), "");
}

// The listing is halted while it waits on the given page, which must show firstPlace to lastPlace
// and nothing below.
struct PageCase {
  int participants;
  int page;
  int firstPlace;
  int lastPlace;
};

class StandingsScreenPage : public StandingsReportTest,
                            public ::testing::WithParamInterface<PageCase> {};

TEST_P(StandingsScreenPage, ListsItsPlacesUnderTheColumnTitleBar) {
  const PageCase& c = GetParam();
  Fill(c.participants);
  TypeLine("S");
  // One key fewer than the page number: the script runs out at the wait on the wanted page and
  // leaves that page on the screen.
  for (int key = 1; key < c.page; ++key) Type(" ");
  EXPECT_THROW(ListStandingsAsSetUp(program), ScriptExhausted);  // waiting on page c.page

  EXPECT_EQ(ScreenLine(3), At(25, "OFFICE POOL OFFICIAL STANDINGS"));
  EXPECT_EQ(ScreenLine(4), At(28, "INCLUDING THE TEAM 5 GAME"));
  // Read as a full row, because the bar must fill 80 columns including its two closing blanks: 18
  // + 4 + 18 + 11 + 3 + 9 + 2 + 13 + 2.
  EXPECT_EQ(terminal.screen().RowText(5), Blanks(18) + "NAME" + Blanks(18) + "PTS. SCORED" +
                                              Blanks(3) + "PTS. LOST" + Blanks(2) +
                                              "BEST POSSIBLE" + Blanks(2));
  // Both edges of the bar and the first letters of NAME and PTS. SCORED, so blanks and text are
  // checked for the same colours.
  for (int column : {1, 19, 41, 80}) EXPECT_EQ(Cell(5, column).foreground, 15) << column;
  for (int column : {1, 19, 41, 80}) EXPECT_EQ(Cell(5, column).background, 1) << column;
  // The expected cell takes its character from the screen itself, so the comparison is about
  // colours alone.
  EXPECT_EQ(Cell(6, 13), (Screen::Cell{Cell(6, 13).ch, 14, 0}));  // back to the pool's colours

  int row = 6;
  for (int place = c.firstPlace; place <= c.lastPlace; ++place, ++row) {
    EXPECT_EQ(ScreenLine(row), ScreenPlace(place)) << "place " << place;
  }
  // Continues from the row after the last place; leftovers of a fuller page before it would show
  // here.
  for (; row <= 23; ++row) EXPECT_EQ(ScreenLine(row), "") << "row " << row;
  EXPECT_EQ(ScreenLine(24), At(27, "Press any key to continue"));
}

// A page holds 17 places: 17 fill one page, 18 put a single place on page 2, and 35 are two full
// pages and one place on a third.
INSTANTIATE_TEST_SUITE_P(Pages, StandingsScreenPage,
                         ::testing::Values(PageCase{17, 1, 1, 17}, PageCase{18, 1, 1, 17},
                                           PageCase{18, 2, 18, 18}, PageCase{35, 2, 18, 34},
                                           PageCase{35, 3, 35, 35}));

TEST_F(StandingsReportTest, ScreenListingEndsAfterItsLastPageWithTheClosingReset) {
  // The first place stands on row 6, so 17 places end on row 22. For 90, five full pages take 85
  // and the last 5 places end on row 10.
  const struct {
    int participants;
    int pages;
    int lastRow;
  } cases[] = {{17, 1, 22}, {18, 2, 6}, {35, 3, 6}, {90, 6, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.participants);
    Fill(c.participants);
    TypeLine("S");
    for (int key = 1; key <= c.pages; ++key) Type(" ");
    EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
    // No key may be left over: together with the normal end this shows that the listing waited
    // exactly once per page.
    EXPECT_TRUE(terminal.scriptDone());
    EXPECT_EQ(ScreenLine(c.lastRow), ScreenPlace(c.participants));
    EXPECT_EQ(ScreenLine(c.lastRow + 1), "");
    ExpectTotalsReset();
  }
}

TEST_F(StandingsReportTest, PrintsASmallPoolByteForByte) {
  Fill(3);
  PoolData& pool = program.pool;
  StandingsTable& standings = program.standings;
  pool.participantName[1] = "ANN";
  pool.participantName[2] = "BOB SMITH";
  pool.participantName[3] = "CAROLINE";
  // Slot 0 is no place. Place 1 is participant 2, then 3, then 1, so names printed in participant
  // order would fail.
  standings.standingsOrder = {0, 2, 3, 1};
  auto totals = [&](size_t p, std::int16_t scored, std::int16_t lost, std::int16_t best) {
    standings.pointsScored[p] = scored;
    standings.pointsLost[p] = lost;
    standings.bestPossible[p] = best;
  };
  totals(1, 5, -4, 109);
  totals(2, 100, 0, 105);
  totals(3, 12, 33, 72);

  std::string printed = PrintCopies("1");

  // BOB SMITH starts at column 17 and ends at 25; the 21 blanks after it bring the first total to
  // column 47. Shorter names get more blanks, so the totals stay in line.
  std::string expected = std::string("\x1b@") + PaperHead(1) + Blanks(11) + " 1   BOB SMITH" +
                         Blanks(21) + "100" + Blanks(7) + "  0" + Blanks(7) + "105\r\n" +
                         Blanks(11) + " 2   CAROLINE" + Blanks(22) + " 12" + Blanks(7) + " 33" +
                         Blanks(7) + " 72\r\n" + Blanks(11) + " 3   ANN" + Blanks(27) + "  5" +
                         Blanks(7) + " -4" + Blanks(7) + "109\r\n" + "\f";
  EXPECT_EQ(printed, expected);
  EXPECT_EQ(ScreenLine(19), At(24, "SET YOUR PRINTER TO TOP OF FORM."));
  EXPECT_EQ(ScreenLine(21), At(15, "Press FUNCT. 5 to stop printing and return to menu"));
  EXPECT_FALSE(console.trap().armed());
  ExpectTotalsReset();
}

TEST_F(StandingsReportTest, PageTwoBeginsAfterPlace45) {
  for (int participants : {45, 46}) {
    SCOPED_TRACE(participants);
    Fill(participants);
    std::string printed = PrintCopies("1");
    std::string expected = std::string("\x1b@") + PaperHead(1);
    for (int place = 1; place <= 45; ++place) expected += PaperPlace(place);
    expected += "\f" + PaperHead(2);
    // Runs no pass for 45 participants, whose page 2 is a heading and a form feed.
    for (int place = 46; place <= participants; ++place) expected += PaperPlace(place);
    expected += "\f";
    EXPECT_EQ(printed, expected);
  }
}

TEST_F(StandingsReportTest, EachCopyIsTheWholeListing) {
  Fill(46);
  std::string one = PrintCopies("1");
  // The first printout zeroed the totals, so without this second Fill the three copies would show
  // zeros and differ from the single one.
  Fill(46);
  EXPECT_EQ(PrintCopies("3"), one + one + one);
}

TEST_F(StandingsReportTest, CopiesAnswers) {
  const struct {
    const char* answer;
    // A leading zero is accepted here, so "05" prints 5 copies, while "00" has the value 0 and is
    // refused. Blanks, letters and more than two digits are refused as well.
    int copies;  // 0: refused, and the next answer "2" prints two
  } cases[] = {{"10", 10}, {"05", 5}, {"1", 1},   {"11", 0},       {"0", 0},  {"00", 0}, {"", 0},
               {" 5", 0},  {"5 ", 0}, {"123", 0}, {"12345678", 0}, {"5A", 0}, {"A", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.answer + "\"");
    Fill(2);
    size_t start = Printed().size();
    TypeLine("P");
    TypeLine(c.answer);
    if (c.copies == 0) TypeLine("2");
    EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
    EXPECT_TRUE(terminal.scriptDone());
    std::string printed = Printed().substr(start);
    // Each copy begins with its own printer reset, and two participants fit on one page, so resets
    // and form feeds both equal the number of copies.
    EXPECT_EQ(Count(printed, "\x1b@"), static_cast<size_t>(c.copies == 0 ? 2 : c.copies));
    EXPECT_EQ(Count(printed, "\f"), static_cast<size_t>(c.copies == 0 ? 2 : c.copies));
    // The refused answer was cleared before the next one; the stop hint covers columns 15 to 64.
    EXPECT_EQ(ScreenLine(21), At(15, "Press FUNCT. 5 to stop printing and return to menu"));
    EXPECT_EQ(Bells(), 0);
  }
}

// Lengths are halved downwards, so odd and even names are both tried. OFFICE POOL gives 11 + 19 =
// 30 and starts at 40 - 15 = 25; BIG POOL gives 27 and starts at 40 - 13 = 27. The final heading
// is centred on 39, one column further left.
TEST_F(StandingsReportTest, HeadingsOnScreenAndPaper) {
  const std::string kTitleLine = "\x0e" + Blanks(14) +
                                 "OFFICE POOL\n\x1b"
                                 "F\n\n\r\n";
  const struct {
    const char* name;
    int teams;
    int played;
    int whatIfGame;
    const char* verb;
    const char* title;
    const char* team;  // the name of team 8, entered in the game that the heading names
    bool tie;
    std::string row3;
    std::string row4;
    std::string paper;  // from the title line through the blank lines after the heading
  } cases[] = {
      {"official, odd title, even team name", 28, 13, 0, "", "OFFICE POOL", "TEAM 8", false,
       At(25, "OFFICE POOL OFFICIAL STANDINGS"), At(28, "INCLUDING THE TEAM 8 GAME"),
       kTitleLine + "\x0e\x0f" + Blanks(24) + "OFFICIAL STANDINGS\n\r\n" + "\x0e" + Blanks(20) +
           "INCLUDING THE TEAM 8 GAME\x12\r\n\n\n\r\n"},
      {"official after a tie, even title, odd team name", 28, 2, 0, "", "BIG POOL", "BEARS", true,
       At(27, "BIG POOL OFFICIAL STANDINGS"), At(28, "INCLUDING THE BEARS GAME"),
       "\x0e" + Blanks(15) +
           "BIG POOL\n\x1b"
           "F\n\n\r\n" +
           "\x0e\x0f" + Blanks(24) + "OFFICIAL STANDINGS\n\r\n" + "\x0e" + Blanks(21) +
           "INCLUDING THE BEARS GAME\x12\r\n\n\n\r\n"},
      {"final, one column left of official", 28, 14, 0, "", "OFFICE POOL", "TEAM 8", false,
       At(24, "OFFICE POOL FINAL STANDINGS"), "",
       kTitleLine + "\x0e\x0f" + Blanks(25) + "FINAL STANDINGS\n\x12\r\n\n\n\r\n"},
      {"an odd team count is never final", 27, 14, 0, "", "OFFICE POOL", "TEAM 8", false,
       At(25, "OFFICE POOL OFFICIAL STANDINGS"), At(28, "INCLUDING THE TEAM 8 GAME"),
       kTitleLine + "\x0e\x0f" + Blanks(24) + "OFFICIAL STANDINGS\n\r\n" + "\x0e" + Blanks(20) +
           "INCLUDING THE TEAM 8 GAME\x12\r\n\n\n\r\n"},
      {"what-if wins, even team name", 28, 3, 4, "WINS", "OFFICE POOL", "TEAM 8", false,
       At(21, "IF TEAM 8 WINS, THE STANDINGS WOULD BE:"), "",
       kTitleLine + "\x0e\x0f" + Blanks(13) + "IF TEAM 8 WINS, THE STANDINGS WOULD BE:\x12\r\n" +
           "\n\n\r\n"},
      {"what-if ties, odd team name", 28, 3, 4, "TIES", "OFFICE POOL", "BEARS", false,
       At(21, "IF BEARS TIES, THE STANDINGS WOULD BE:"), "",
       kTitleLine + "\x0e\x0f" + Blanks(14) + "IF BEARS TIES, THE STANDINGS WOULD BE:\x12\r\n" +
           "\n\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Run before the screen listing and again before the printout, since the first listing clears
    // the totals.
    auto setUp = [&] {
      Fill(3);
      PoolData& pool = program.pool;
      pool.teamCount = static_cast<std::int16_t>(c.teams);
      pool.gamesPlayed = static_cast<std::int16_t>(c.played);
      pool.poolTitle = c.title;
      pool.teamName[8] = c.team;
      // The log slot that the heading must name: the hypothetical game if there is one, else the
      // last game played.
      int game = c.whatIfGame > 0 ? c.whatIfGame : c.played;
      // The game before names another team: the heading takes the game entered last.
      pool.results[static_cast<size_t>(game - 1)] = {3, 4, kResultWon};
      pool.results[static_cast<size_t>(game)] = {
          8, 7, static_cast<std::int16_t>(c.tie ? kResultTied : kResultWon)};
      if (c.whatIfGame > 0) {
        // The hypothetical game has its teams entered but no result yet; the verb comes from the
        // tie flag in whatIf.
        pool.results[static_cast<size_t>(game)].resultKind = 0;
        for (int p = 1; p <= 3; ++p) {
          // The last three digits are 100 plus a participant number. Slots 1 to 3 get 103, 102 and
          // 101, which is the order 3, 2, 1 that Fill stored.
          program.standings.standingsKey[static_cast<size_t>(p)] =
              " 1100 1000 " + std::to_string(100 + (4 - p));
        }
      }
      if (c.whatIfGame > 0) {
        whatIf = Hypothetical{c.whatIfGame, std::string(c.verb) == "TIES"};
      } else {
        whatIf.reset();
      }
    };

    setUp();
    TypeLine("S");
    Type(" ");
    EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
    EXPECT_EQ(ScreenLine(3), c.row3);
    EXPECT_EQ(ScreenLine(4), c.row4);

    setUp();
    std::string printed = PrintCopies("1");
    // Only the stretch from title to heading is searched for; on a miss the first 300 bytes are
    // shown, enough to see the page head.
    EXPECT_NE(printed.find(c.paper), std::string::npos) << printed.substr(0, 300);
    ExpectTotalsReset();
  }
}

// The keys end in 101, 103 and 102, so the places are participants 1, 3 and 2, while the stored
// order says 3, 2, 1. The totals still come from the tables by participant number: PLAYER 3 shows
// 6, -2 and 107.
TEST_F(StandingsReportTest, WhatIfPlacesFollowTheSortedKeys) {
  Fill(3);
  whatIf = Hypothetical{4, false};
  program.pool.results[4] = {8, 7, 0};
  // Sorted keys: participant 1, then 3, then 2; the order from the file says otherwise.
  program.standings.standingsKey[1] = " 1104 1010 101";
  program.standings.standingsKey[2] = " 1100 1002 103";
  program.standings.standingsKey[3] = " 1098 1020 102";
  TypeLine("S");
  Type(" ");
  EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kNormally);
  EXPECT_EQ(ScreenLine(6),
            Line({{13, "1"}, {16, "PLAYER 1"}, {44, "  2"}, {58, " -4"}, {71, "109"}}));
  EXPECT_EQ(ScreenLine(7),
            Line({{13, "2"}, {16, "PLAYER 3"}, {44, "  6"}, {58, " -2"}, {71, "107"}}));
  EXPECT_EQ(ScreenLine(8),
            Line({{13, "3"}, {16, "PLAYER 2"}, {44, "  4"}, {58, " -3"}, {71, "108"}}));
  const std::int16_t order[] = {1, 3, 2};
  // The order taken from the keys is also written back to standingsOrder, from slot 1 on.
  EXPECT_TRUE(std::equal(order, order + 3, program.standings.standingsOrder.begin() + 1));
}

TEST_F(StandingsReportTest, F5StopsThePrintoutBetweenTwoPrintSteps) {
  Fill(20);
  // An undisturbed printout to compare with; the stopped one must be its beginning.
  std::string whole = PrintCopies("1");

  Fill(20);
  size_t start = Printed().size();
  TypeLine("P");
  TypeLine("1");
  // The poll number has to fall after the column titles and before the form feed. A change in the
  // number of print steps may require another value, and the check for POSSIBLE below tells when
  // it comes too early.
  terminal.AtPoll(150, [](HeadlessTerminal& t) { t.TypeAhead(kKeyF5); });
  EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kReturnToMenu);
  std::string stopped = Printed().substr(start);

  EXPECT_NE(stopped.find("POSSIBLE"), std::string::npos) << "stopped before the places";
  EXPECT_LT(stopped.size(), whole.size());
  EXPECT_EQ(whole.substr(0, stopped.size()), stopped);  // what was sent stays sent
  EXPECT_EQ(stopped.find('\f'), std::string::npos);
  EXPECT_EQ(Bells(), 1);
  EXPECT_FALSE(console.trap().armed());
  // Participant 20 keeps 2 * 20 = 40, because the stop leaves ListStandings before its closing
  // reset.
  EXPECT_EQ(program.standings.pointsScored[20], 40);  // no closing reset
}

TEST_F(StandingsReportTest, APrinterFailingPartWayRaisesItsError) {
  Fill(20);
  std::string whole = PrintCopies("1");

  Fill(20);
  size_t start = Printed().size();
  // The sink counts bytes from its beginning, so the first printout's length is added to make the
  // failure fall 700 bytes into the second.
  printerSink.FailAtByte(start + 700, error::kPrinterOutOfPaper);
  TypeLine("P");
  TypeLine("1");
  EXPECT_EQ(Run(ListStandingsAsSetUp), Ended::kError);
  EXPECT_EQ(lastError, error::kPrinterOutOfPaper);
  // The bytes before the failure have gone out unchanged, and nothing follows them.
  EXPECT_EQ(Printed().substr(start), whole.substr(0, 700));
}

// The whole road from the menu: the report reloads .CUR and the standings file.
class StandingsFromFilesTest : public ProgramFixture {
 protected:
  // The result and standings files are put in place after the builder has written the pool. A
  // standings line holds participant, scored, lost and best possible, and the order of lines is
  // the order of places: participant 2 leads with 9, 2 and 103.
  void SetUp() override {
    builder.participants = 3;
    builder.gamesPlayed = 2;
    builder.title = "LEAGUE";
    builder.WriteTo(files);
    files.Put("OFFICE.RES", "3,4,4\r\n8,7,7\r\n");
    files.Put("OFFICE.STA", "2,9,2,103\r\n3,5,6,99\r\n1,0,11,94\r\n");
  }
  PoolBuilder builder;
};

TEST_F(StandingsFromFilesTest, ListsTheStoredStandingsAndFrame) {
  StartUpPool();
  // The title and a total are spoiled in memory, so the listing can be right only if the report
  // reads both back from the files.
  program.pool.poolTitle = "CHANGED IN MEMORY";
  program.standings.pointsScored[1] = 77;

  // The refused x leaves the report at its output question, where the frame and the prompt can be
  // read before the listing clears them.
  TypeLine("x");
  EXPECT_THROW(RunStandingsReport(program), ScriptExhausted);
  EXPECT_EQ(ScreenLine(2), At(30, "\xC9" + std::string(19, '\xCD') + "\xBB"));
  EXPECT_EQ(ScreenLine(3), At(30, "\xBA CURRENT STANDINGS \xBA"));
  EXPECT_EQ(ScreenLine(4), At(30, "\xC8" + std::string(19, '\xCD') + "\xBC"));
  EXPECT_EQ(ScreenLine(7), At(24, "DO YOU WANT THE STANDINGS TO BE -"));

  TypeLine("S");
  Type(" ");
  EXPECT_EQ(Run(RunStandingsReport), Ended::kNormally);
  EXPECT_EQ(ScreenLine(3), At(28, "LEAGUE OFFICIAL STANDINGS"));
  EXPECT_EQ(ScreenLine(4), At(28, "INCLUDING THE TEAM 8 GAME"));
  EXPECT_EQ(ScreenLine(6),
            Line({{13, "1"}, {16, "PLAYER 2"}, {44, "  9"}, {58, "  2"}, {71, "103"}}));
  EXPECT_EQ(ScreenLine(7),
            Line({{13, "2"}, {16, "PLAYER 3"}, {44, "  5"}, {58, "  6"}, {71, " 99"}}));
  EXPECT_EQ(ScreenLine(8),
            Line({{13, "3"}, {16, "PLAYER 1"}, {44, "  0"}, {58, " 11"}, {71, " 94"}}));
  // Participant 2 was listed with 9 points; the closing reset has cleared them afterwards.
  EXPECT_EQ(program.standings.pointsScored[2], 0);
}

TEST_F(StandingsFromFilesTest, OutOfPaperShowsTheDeviceScreenAndCContinuesToTheMenu) {
  auto before = files.files();
  before.erase("TRANSFER");
  // Byte 100 falls inside the first page, so the failure comes while the report is printing and
  // must travel up through the whole program.
  printerSink.FailAtByte(100, error::kPrinterOutOfPaper);
  // These keys follow the road of a user: menu choice 1, the printer, one copy, then x once the
  // device screen is up.
  Type("1");
  TypeLine("P");
  TypeLine("1");
  Type("x");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kEndedOnError);
  EXPECT_NE(ScreenLine(5).find("DEVICE ERROR 27 AT"), std::string::npos) << ScreenLine(5);
  EXPECT_EQ(ScreenLine(13), At(24, "+ It is not out of paper."));
  EXPECT_EQ(Printed().size(), 100u);
}

TEST_F(StandingsFromFilesTest, AfterThePrinterFailureCShowsTheMenuWithThePoolUnchanged) {
  auto before = files.files();
  // Taken out of the snapshot because the comparison at the end expects no such file once the
  // program has been left.
  before.erase("TRANSFER");
  printerSink.FailAtByte(100, error::kPrinterOutOfPaper);
  Type("1");
  TypeLine("P");
  TypeLine("1");
  Type("c");
  Type("E");  // only the menu leaves the program
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kLeft);
  EXPECT_TRUE(terminal.scriptDone());
  // The failed printout must not have written to the pool's files, and the two stored games are
  // still in memory.
  EXPECT_EQ(files.files(), before);
  EXPECT_EQ(program.pool.gamesPlayed, 2);
}

}  // namespace
}  // namespace scorvane
