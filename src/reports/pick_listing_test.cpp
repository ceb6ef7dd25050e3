/*
 * Runs the pick listing with scripted keys and a printer sink in memory, and compares screen rows
 * and printer bytes exactly. A test fills the pool through Pool, queues its input and then starts
 * the operation. When the script runs out while a number is still being asked for, ScriptExhausted
 * ends the run and the list can be examined as it stood. When a participant is accepted, the
 * printed bytes are examined instead.
 */
#include "reports/pick_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::Blanks;
using testing::ProgramFixture;

const std::string kEsc = "\x1b";
const std::string kCrLf = "\r\n";

using testing::Picture;
using testing::RowOf;

class PickListingTest : public ProgramFixture {
 protected:
  // Participants count from 1, so slot 0 of the names stays untouched. Picks and team names are
  // left for the test to set.
  void Pool(int participants, int teams = 6) {
    PoolData& pool = program.pool;
    pool.poolTitle = "OFFICE POOL";
    pool.poolDate = "SEPT 1990";
    pool.participantCount = static_cast<std::int16_t>(participants);
    pool.teamCount = static_cast<std::int16_t>(teams);
    for (int p = 1; p <= participants; ++p) {
      pool.participantName[static_cast<size_t>(p)] = "PLAYER " + std::to_string(p);
    }
  }
  // The entry of participant p as the list shows it: the number item, the name from column + 4.
  static std::pair<int, std::string> Entry(int column, int p) {
    // For numbers of one or two digits: 7 gives " 7 " and one more blank, 46 gives " 46 " and
    // none, so the name starts four columns on in both cases.
    std::string number = " " + std::to_string(p) + " ";
    return {column, number + Blanks(4 - number.size()) + "PLAYER " + std::to_string(p)};
  }
  // The name of the participant whose report was printed.
  std::string ReportedParticipant() const {
    // The code that ends emphasis stands between the label and the name, so it belongs to the text
    // searched for. The name then runs up to the next line feed; an empty string means that no
    // report was printed.
    const std::string label = "PARTICIPANT:   " + kEsc + "F";
    size_t at = Printed().find(label);
    if (at == std::string::npos) return "";
    size_t from = at + label.size();
    return Printed().substr(from, Printed().find('\n', from) - from);
  }
};

TEST_F(PickListingTest, TheReportLinesUpOneAndTwoDigitConfidences) {
  Pool(7);
  const char* teams[] = {"", "BEARS", "PACKERS", "JETS", "GIANTS", "RAMS", "49ERS"};
  for (int t = 1; t <= 6; ++t) program.pool.teamName[static_cast<size_t>(t)] = teams[t];
  // The texts keep their leading blank, and their length decides the column: " 12" starts at 69
  // and " 5" at 70, so both end in column 71.
  auto& picks = program.pool.picks[7];
  picks[1] = " 12";  // the first team picked, two digits
  picks[4] = " 5";   // the second team picked, one digit
  // Game 3 has no pick at all: it reads as a pick of its second team with no confidence.
  TypeLine("7");
  ASSERT_EQ(Run(RunPickListing), Ended::kNormally);

  // The letter of an escape sequence counts as a printed column, but the escape character and the
  // line feeds do not. After the reset a tab to 20 therefore needs 18 blanks, not 19. In the
  // heading, 26 blanks, the "E" and 14 letters make 41 columns, so the tab to 67 adds 25.
  const std::string expected =
      kEsc + "@" + "\n\n\n\n\n" + Blanks(18) + "\x0e" + "INDIVIDUAL PICK REPORT\n\n\n\n" + kCrLf +
      Blanks(18) + kEsc + "E" + "PARTICIPANT:   " + kEsc + "F" + "PLAYER 7\n" +
      // The tab to column 26 finds the count past it and ends the participant's line.
      kCrLf + Blanks(25) + kEsc + "E" + "POOL:   " + kEsc + "F" + "OFFICE POOL\n" + kCrLf +
      Blanks(25) + kEsc + "E" + "DATE:   " + kEsc + "F" + "SEPT 1990" + kCrLf +  //
      "\n\n\n\n" + Blanks(26) + kEsc + "E" + "TEAMS SELECTED" + Blanks(25) + "CONFIDENCE" + kEsc +
      "F" + "\n\n" + kCrLf +
      // Counted from column 1: the team at 10, "to defeat" at 30, the opponent at 45, the
      // confidence at 69 for two digits and at 70 for one.
      Blanks(9) + "BEARS" + Blanks(15) + "to defeat" + Blanks(6) + "PACKERS" + Blanks(17) + " 12" +
      "\n" + kCrLf +  //
      Blanks(9) + "GIANTS" + Blanks(14) + "to defeat" + Blanks(6) + "JETS" + Blanks(21) + " 5" +
      "\n" + kCrLf +  //
      Blanks(9) + "49ERS" + Blanks(15) + "to defeat" + Blanks(6) + "RAMS" + Blanks(20) + "\n" +
      kCrLf + "\f";
  EXPECT_EQ(Printed(), expected);
  // The key must not stay armed after a normal end, or F5 would still act in whatever runs next.
  EXPECT_FALSE(console.trap().armed());
  EXPECT_EQ(Bells(), 0);
}

// With exactly 45 participants there is no second screen, so an empty line starts the list again
// from participant 1. Two empty lines show that the position is reset on each redraw.
TEST_F(PickListingTest, FortyFiveParticipantsFillOneScreenThatReturnRedraws) {
  Pool(45);
  TypeLine("");
  TypeLine("");
  EXPECT_THROW(RunPickListing(program), ScriptExhausted);
  // Fifteen entries to a column fill rows 9 to 23, which leaves row 24 for the message.
  EXPECT_EQ(ScreenPicture(), Picture(R"(
                                                                   The Scorvane

                               INDIVIDUAL PICK LISTING

                     Enter the Individual's number here:   ■■
                         [Press RETURN for more names]


 1  PLAYER 1                16 PLAYER 16               31 PLAYER 31
 2  PLAYER 2                17 PLAYER 17               32 PLAYER 32
 3  PLAYER 3                18 PLAYER 18               33 PLAYER 33
 4  PLAYER 4                19 PLAYER 19               34 PLAYER 34
 5  PLAYER 5                20 PLAYER 20               35 PLAYER 35
 6  PLAYER 6                21 PLAYER 21               36 PLAYER 36
 7  PLAYER 7                22 PLAYER 22               37 PLAYER 37
 8  PLAYER 8                23 PLAYER 23               38 PLAYER 38
 9  PLAYER 9                24 PLAYER 24               39 PLAYER 39
 10 PLAYER 10               25 PLAYER 25               40 PLAYER 40
 11 PLAYER 11               26 PLAYER 26               41 PLAYER 41
 12 PLAYER 12               27 PLAYER 27               42 PLAYER 42
 13 PLAYER 13               28 PLAYER 28               43 PLAYER 43
 14 PLAYER 14               29 PLAYER 29               44 PLAYER 44
 15 PLAYER 15               30 PLAYER 30               45 PLAYER 45
                 To Return to Menu:  Press FUNCT. 5, THEN ENTER
)"));
}

// An empty line on the first screen goes on with participant 46 in the first column. On the second
// screen the last number listed is 47, no longer 45, so the next empty line starts over.
TEST_F(PickListingTest, ReturnPagesBetweenTwoScreensBeyondFortyFive) {
  Pool(47);
  struct Case {
    int returns;
    std::string row9;
    std::string row10;
  };
  const Case cases[] = {
      {0, RowOf({Entry(1, 1), Entry(28, 16), Entry(55, 31)}),
       RowOf({Entry(1, 2), Entry(28, 17), Entry(55, 32)})},
      {1, RowOf({Entry(1, 46)}), RowOf({Entry(1, 47)})},
      {2, RowOf({Entry(1, 1), Entry(28, 16), Entry(55, 31)}),
       RowOf({Entry(1, 2), Entry(28, 17), Entry(55, 32)})},
      {3, RowOf({Entry(1, 46)}), RowOf({Entry(1, 47)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.returns);
    // A run that ends in ScriptExhausted has used up its lines, so the next case starts with an
    // empty script and a new list.
    for (int i = 0; i < c.returns; ++i) TypeLine("");
    EXPECT_THROW(RunPickListing(program), ScriptExhausted);
    EXPECT_EQ(ScreenLine(9), c.row9);
    EXPECT_EQ(ScreenLine(10), c.row10);
    // Participants 46 and 47 take rows 9 and 10, so an odd number of returns leaves row 11 empty.
    EXPECT_EQ(ScreenLine(11),
              c.returns % 2 ? "" : RowOf({Entry(1, 3), Entry(28, 18), Entry(55, 33)}));
    EXPECT_EQ(ScreenLine(24), RowOf({{18, "To Return to Menu:  Press FUNCT. 5, THEN ENTER"}}));
  }
}

TEST_F(PickListingTest, ANameReachingTheMessageLineDoesNotScrollTheList) {
  Pool(45);
  // The 45th name starts at column 59 on row 23, so 22 letters end in column 80 and the cursor
  // moves on to row 24. A line end there would scroll the screen, which the checks of rows 1 and
  // 23 would show.
  program.pool.participantName[45] = std::string(22, 'N');
  EXPECT_THROW(RunPickListing(program), ScriptExhausted);
  EXPECT_EQ(ScreenLine(1), Blanks(67) + "The Scorvane");
  EXPECT_EQ(ScreenLine(23),
            RowOf({Entry(1, 15), Entry(28, 30), {55, " 45 " + std::string(22, 'N')}}));
}

TEST_F(PickListingTest, EntriesAreRefusedSilentlyAndAskedAgain) {
  Pool(46);
  // These are zero in two spellings, entries with a letter or a blank, one with three digits, and
  // numbers above the 46 participants, of which 47 is the nearest.
  const char* refused[] = {"0", "00", "A", "1A", "A1", " 5", "123", "47", "99"};
  for (const char* entry : refused) {
    SCOPED_TRACE(std::string("entry '") + entry + "'");
    TypeLine(entry);
    EXPECT_THROW(RunPickListing(program), ScriptExhausted);
    EXPECT_EQ(Bells(), 0);
    EXPECT_EQ(Printed(), "");
    // The two block characters stand alone again, so the refused text has been wiped from the
    // field.
    EXPECT_EQ(ScreenLine(5),
              RowOf({{22, "Enter the Individual's number here:"}, {60, "\xFE\xFE"}}));
    // A refused entry must not turn to the second screen, as an empty line would.
    EXPECT_EQ(ScreenLine(9), RowOf({Entry(1, 1), Entry(28, 16), Entry(55, 31)}));
  }
}

TEST_F(PickListingTest, AcceptedEntriesChooseTheParticipantByValue) {
  // Sixty participants need two screens, and 61 is the first number refused.
  Pool(60);
  struct Case {
    std::vector<std::string> lines;
    std::string reported;
  };
  const Case cases[] = {
      {{"07"}, "PLAYER 7"},        {{"1"}, "PLAYER 1"},
      {{"50"}, "PLAYER 50"},    // from the first screen, a number of the second
      {{"", "3"}, "PLAYER 3"},  // from the second screen, a number of the first
      {{"61", "60"}, "PLAYER 60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    // ReportedParticipant finds the first label in the sink, so bytes left from an earlier case
    // would hide the new report.
    printerSink = MemoryPrinterSink{};
    for (const std::string& line : c.lines) TypeLine(line);
    ASSERT_EQ(Run(RunPickListing), Ended::kNormally);
    EXPECT_EQ(ReportedParticipant(), c.reported);
    // The whole script has been read, so in the last case 61 was refused before 60 was taken.
    EXPECT_TRUE(terminal.scriptDone());
  }
}

TEST_F(PickListingTest, FiveWhileTheListShowsReturnsWithoutABell) {
  Pool(10);
  PressF5();
  TypeLine("7");  // a number that would be taken, but the return comes first
  EXPECT_EQ(Run(RunPickListing), Ended::kReturnToMenu);
  // While the number is asked for, the plain return is armed, which leaves without a bell; the
  // other one is armed just for the report.
  EXPECT_EQ(Bells(), 0);
  EXPECT_EQ(Printed(), "");
  EXPECT_FALSE(console.trap().armed());
}

TEST_F(PickListingTest, FiveWhileTheReportPrintsBeepsAndLeavesThePageWhereItStopped) {
  Pool(10);
  TypeLine("3");
  // The condition holds as soon as the label has reached the printer, so the key acts before the
  // date itself is printed.
  PressF5Once([this] { return Printed().find("DATE:   ") != std::string::npos; });
  EXPECT_EQ(Run(RunPickListing), Ended::kReturnToMenu);
  EXPECT_EQ(Bells(), 1);
  const std::string& printed = Printed();
  EXPECT_EQ(printed.find(kEsc + "@"), 0u);
  // The label is 8 characters long and must be the last thing sent.
  EXPECT_EQ(printed.substr(printed.size() - 8), "DATE:   ");
  EXPECT_NE(printed.find("PLAYER 3\n"), std::string::npos);
  // The form feed is sent after the report has returned, so a return in the middle of it leaves
  // the paper where it is.
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  EXPECT_FALSE(console.trap().armed());
}

}  // namespace
}  // namespace scorvane
