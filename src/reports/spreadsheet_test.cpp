/*
 * Runs the spreadsheet printout against a scripted keyboard, a readable screen and a printer held
 * in memory, and compares the bytes sent with a layout built by hand. A test fills program.pool
 * through the fixture's helpers, queues the copies answer and then runs the report, which takes
 * its answers from that script. A script that runs dry throws ScriptExhausted; the dialog tests
 * use this to halt the report at its question and look at the screen. The other tests cover the
 * page break after 40 rows, repeated copies and stopping with F5.
 */
#include "reports/spreadsheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program_fixture.h"
#include "support/screen_text.h"

namespace scorvane {
namespace {

using testing::Blanks;
using testing::ProgramFixture;

// Joined with + instead of written into longer literals, because a following E or F would be read
// as more hex digits of the escape.
const std::string kEsc = "\x1b";
const std::string kReset = kEsc + "@";
const std::string kSo = "\x0e";
const std::string kSi = "\x0f";
const std::string kDc2 = "\x12";
const std::string kCrLf = "\r\n";
// Condensed print off, then ESC U 0 for printing in both directions again. The zero byte needs
// std::string(1, '\0'): a "\0" literal would convert to an empty string.
const std::string kRestore = kDc2 + kEsc + "U" + std::string(1, '\0');

class SpreadsheetTest : public ProgramFixture {
 protected:
  void Pool(int participants, int teams) {
    PoolData& pool = program.pool;
    pool.poolTitle = "OFFICE POOL";
    pool.sheetSubtitle = "WEEK 1";
    pool.participantCount = static_cast<std::int16_t>(participants);
    pool.teamCount = static_cast<std::int16_t>(teams);
    for (int t = 1; t <= teams; ++t) pool.teamName[static_cast<size_t>(t)] = "TEAM";
  }
  void ShortNames(std::initializer_list<const char*> names) {
    size_t t = 1;
    for (const char* name : names) program.pool.teamShortName[t++] = name;
  }
  // Picks go in by team number, starting at slot 1, and keep their leading blank. The sheet pads
  // them to three columns, so " 2" becomes " 2 " and " 12" fills its cell.
  void Participant(int p, const std::string& name, std::initializer_list<const char*> picks) {
    program.pool.participantName[static_cast<size_t>(p)] = name;
    size_t t = 1;
    for (const char* pick : picks) program.pool.picks[static_cast<size_t>(p)][t++] = pick;
  }
  void PlaceTexts(std::string first, std::string second, std::string third, std::string closing1,
                  std::string closing2) {
    program.pool.placeText1 = first;
    program.pool.placeText2 = second;
    program.pool.placeText3 = third;
    program.pool.closingText1 = closing1;
    program.pool.closingText2 = closing2;
  }

  // The top of every copy for the title "OFFICE POOL" (column 20 - 5) and the subtitle "WEEK 1"
  // (column (80 - 6) / 2).
  static std::string CopyOpening() {
    // The title's 11 letters start at column 15 after 14 blanks, the subtitle's 6 at column 37
    // after 36. Condensed print comes on again behind the subtitle and stays on for the grid; ESC
    // U 1 keeps printing to one direction until kRestore.
    return "\n\n" + kEsc + "E" + kCrLf +                                         //
           kSo + Blanks(14) + "OFFICE POOL\r" + kEsc + "F\n" + kCrLf +           //
           kSo + kSi + Blanks(23) + "COMPLETE SPREADSHEET\n\n" + kDc2 + kCrLf +  //
           Blanks(36) + "WEEK 1\n\n\n" + kSi + kCrLf +                           //
           kEsc + "U\x01" + kCrLf;
  }
};

// The heading has four lines for the short names, so ABCDEF loses E and F, and BB leaves two
// blanks below it. A cell begins at column 22 and the heading letter stands at column 23, over the
// digit of " 2 ".
TEST_F(SpreadsheetTest, OnePageWithVerticalShortNamesAndTheOneLinePlaceLine) {
  Pool(3, 4);
  ShortNames({"A", "ABCDEF", "BB", "CCCC"});
  // 22 characters: the tab to column 22 is already passed, so the cells go on the next line.
  Participant(1, "ABCDEFGHIJKLMNOPQRSTUV", {" 2", "", "", " 1"});
  Participant(2, "BOB", {"", " 1", " 2", ""});
  Participant(3, "X", {" 12", "", "", " 1"});
  // 20 + 20 + 9 + 9 = 58: one line, however long the second closing text is.
  PlaceTexts(std::string(20, 'F'), std::string(20, 'S'), std::string(9, 'T'), "GOOD LUCK",
             std::string(30, '!'));
  TypeLine("1");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);

  const std::string expected = kReset + CopyOpening() +               //
                               Blanks(22) + "A  A  B  C  " + kCrLf +  //
                               Blanks(22) + "   B  B  C  " + kCrLf +  //
                               Blanks(22) + "   C     C  " + kCrLf +  //
                               Blanks(22) + "   D     C  " + kCrLf +  //
                               kCrLf +                                //
                               "ABCDEFGHIJKLMNOPQRSTUV" + kCrLf + Blanks(21) +
                               " 2 "
                               "   "
                               "   "
                               " 1 " +
                               kCrLf +  //
                               "BOB" + Blanks(18) +
                               "   "
                               " 1 "
                               " 2 "
                               "   " +
                               kCrLf +  //
                               "X" + Blanks(20) +
                               " 12"
                               "   "
                               "   "
                               " 1 " +
                               kCrLf +                //
                               kDc2 + "\n" + kCrLf +  //
                               "1st: " + std::string(20, 'F') + "  2nd: " + std::string(20, 'S') +
                               "  3rd: " + std::string(9, 'T') + "  GOOD LUCK  " +
                               std::string(30, '!') + kCrLf +  //
                               "\f" + kRestore;
  EXPECT_EQ(Printed(), expected);
  // The grid is printed condensed, so the channel has to count 80 columns again once the restoring
  // codes are out.
  EXPECT_EQ(printer.width(), 80);
  EXPECT_FALSE(console.trap().armed());
}

TEST_F(SpreadsheetTest, RowFortyOneGoesOnPageTwoAfterTheTwoLinePlaceLine) {
  Pool(41, 2);
  ShortNames({"A", "B"});
  // Odd rows pick the first team and even rows the second, so a lost or swapped row shows in the
  // comparison.
  for (int p = 1; p <= 41; ++p) {
    Participant(p, "P" + std::to_string(p), {p % 2 ? " 1" : "", p % 2 ? "" : " 1"});
  }
  // 20 + 20 + 10 + 9 = 59: the closing texts go on a line of their own.
  PlaceTexts(std::string(20, 'F'), std::string(20, 'S'), std::string(10, 'T'), "GOOD LUCK", "!");
  TypeLine("1");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);

  const std::string heading = Blanks(22) + "A  B  " + kCrLf + (Blanks(22) + Blanks(6) + kCrLf) +
                              (Blanks(22) + Blanks(6) + kCrLf) + (Blanks(22) + Blanks(6) + kCrLf);
  auto row = [](int p) {
    std::string name = "P" + std::to_string(p);
    return name + Blanks(21 - name.size()) + (p % 2 ? " 1    " : "    1 ") + kCrLf;
  };
  // Left without a line end because the pages go on differently: page 1 with condensed on and the
  // form feed, the last page with a line end first.
  const std::string places = kDc2 + "\n" + kCrLf + "1st: " + std::string(20, 'F') +
                             "  2nd: " + std::string(20, 'S') + "  3rd: " + std::string(10, 'T') +
                             kCrLf + "GOOD LUCK  !";
  std::string expected = kReset + CopyOpening() + heading + kCrLf;
  for (int p = 1; p <= 40; ++p) expected += row(p);
  // The place line switched condensed print off, so it must come on again before the rows of page
  // 2.
  expected += places + kSi + "\f" + kCrLf;
  expected += kSo + Blanks(31) + "PAGE 2\n\n" + kCrLf + heading + kCrLf;
  expected += row(41);
  expected += places + kCrLf + "\f" + kRestore;
  EXPECT_EQ(Printed(), expected);
}

TEST_F(SpreadsheetTest, ExactlyFortyRowsLeaveASecondPageWithItsHeadingOnly) {
  Pool(40, 2);
  ShortNames({"A", "B"});
  // Empty closing texts still leave their two separators, hence the four blanks at the end of the
  // expected place line.
  PlaceTexts("1", "2", "3", "", "");
  TypeLine("1");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
  const std::string& printed = Printed();
  const std::string pageTwo = kSo + Blanks(31) + "PAGE 2\n\n" + kCrLf;
  size_t pageTwoAt = printed.find(pageTwo);
  // Must stop here on a miss: npos plus the length of pageTwo would wrap round to a small offset
  // and the last check would read the wrong bytes.
  ASSERT_NE(pageTwoAt, std::string::npos);
  const std::string closing = kDc2 + "\n" + kCrLf +
                              "1st: 1  2nd: 2  3rd: 3"
                              "  "
                              "  " +
                              kCrLf + "\f";
  // After "PAGE 2": the heading's four lines, the empty line, then at once the closing place line.
  std::string rest = printed.substr(pageTwoAt + pageTwo.size());
  // A heading line is 22 blanks, two cells of three columns and two line-end bytes, 30 in all;
  // four of them make the 120 bytes skipped.
  EXPECT_EQ(rest.substr(4 * (22 + 6 + 2)), kCrLf + closing + kRestore);
}

TEST_F(SpreadsheetTest, CopiesAnswersOutsideOneToTenAreRefusedWithBellAndMessage) {
  Pool(1, 2);
  // Accepted answers are plain digits from 1 to 10, without a leading zero or a blank at either
  // end; "1O" ends in a letter. After a refusal the report asks again and finds the script empty,
  // so the run throws.
  const char* refused[] = {"", "0", "11", "01", " 1", "1 ", "A", "1O", "-1"};
  for (const char* answer : refused) {
    SCOPED_TRACE(std::string("answer '") + answer + "'");
    int bellsBefore = Bells();
    TypeLine(answer);
    EXPECT_THROW(RunSpreadsheetPrint(program), ScriptExhausted);
    EXPECT_EQ(Bells(), bellsBefore + 1);
    EXPECT_EQ(ScreenLine(24), Blanks(13) + "*** A MAXIMUM OF 10 COPIES CAN BE PRINTED AT ONCE ***");
    EXPECT_EQ(ScreenLine(16), Blanks(29) + "COPIES TO PRINT:");  // the field cleared again
    EXPECT_EQ(Printed(), "");
  }
}

TEST_F(SpreadsheetTest, TheMessageStaysUntilTheNextAnswerIsTyped) {
  Pool(1, 2);
  TypeLine("0");
  TypeLine("2");
  ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(ScreenLine(24), "");
  // A sheet this small takes one page per copy, so two form feeds mean that the 2 was obeyed and
  // the 0 printed nothing.
  EXPECT_EQ(std::count(Printed().begin(), Printed().end(), '\f'), 2);
}

TEST_F(SpreadsheetTest, CopiesAreEachSentWithTheResetOnlyBeforeTheFirst) {
  Pool(2, 2);
  for (const char* answer : {"1", "3", "9", "10"}) {
    SCOPED_TRACE(answer);
    // A fresh sink for this answer, so that positions count from byte 0 of its own printout.
    ProgramFixture::printerSink = MemoryPrinterSink{};
    TypeLine(answer);
    ASSERT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
    const std::string& printed = Printed();
    long copies = std::stol(answer);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), copies);
    EXPECT_EQ(printed.find(kReset), 0u);
    EXPECT_EQ(printed.find(kReset, 1), std::string::npos);
    // find gives the first match, so a match at the very end also proves that no restoring codes
    // went out between copies.
    EXPECT_EQ(printed.find(kRestore), printed.size() - kRestore.size());
    EXPECT_EQ(ScreenLine(21), Blanks(27) + "NOW PRINTING COPY NO. " + answer);
    EXPECT_EQ(ScreenLine(23), Blanks(14) + "Press FUNCT. 5 to stop printing and return to menu");
  }
}

TEST_F(SpreadsheetTest, TheDialogScreen) {
  Pool(1, 2);
  EXPECT_THROW(RunSpreadsheetPrint(program), ScriptExhausted);
  EXPECT_EQ(ScreenLine(1), Blanks(67) + "The Scorvane");
  // Double-line box characters of code page 437. The 19 bars span the 17 characters of the title
  // and a blank on either side.
  EXPECT_EQ(ScreenLine(2), Blanks(29) + "\xC9" + std::string(19, '\xCD') + "\xBB");
  EXPECT_EQ(ScreenLine(3), Blanks(29) + "\xBA PRINT SPREADSHEET \xBA");
  EXPECT_EQ(ScreenLine(4), Blanks(29) + "\xC8" + std::string(19, '\xCD') + "\xBC");
  EXPECT_EQ(ScreenLine(7), Blanks(23) + "Set your printer to top of form.");
  EXPECT_EQ(ScreenLine(11), Blanks(16) + "Now enter below the number of copies required.");
  EXPECT_EQ(ScreenLine(16), Blanks(29) + "COPIES TO PRINT:");
  EXPECT_FALSE(console.trap().armed());
}

// The trap is not armed during the question, so F5 reaches the line entry as an ordinary key and
// is dropped, and the 1 behind it is still read.
TEST_F(SpreadsheetTest, FiveDuringTheDialogIsNotTheReturnKey) {
  Pool(1, 2);
  PressF5();
  TypeLine("1");
  EXPECT_EQ(Run(RunSpreadsheetPrint), Ended::kNormally);
  EXPECT_EQ(Bells(), 0);
}

TEST_F(SpreadsheetTest, FiveWhilePrintingStopsWithoutFormFeedOrRestoringCodes) {
  Pool(3, 2);
  ShortNames({"A", "B"});
  Participant(1, "ANN", {" 1", ""});
  Participant(2, "BOB", {"", " 1"});
  Participant(3, "CY", {" 1", ""});
  TypeLine("2");
  // The key comes once BOB has reached the printer, so the stop falls between the name and the
  // cells of row 2.
  PressF5Once([this] { return Printed().find("BOB") != std::string::npos; });
  EXPECT_EQ(Run(RunSpreadsheetPrint), Ended::kReturnToMenu);
  EXPECT_EQ(Bells(), 1);
  const std::string& printed = Printed();
  EXPECT_EQ(printed.substr(printed.size() - 3), "BOB");  // what was sent stays sent
  // The row must begin behind the reset, the opening, four heading lines of 30 bytes and the 2
  // bytes of the empty line.
  EXPECT_EQ(printed.find("ANN" + Blanks(18) + " 1    " + kCrLf),
            kReset.size() + CopyOpening().size() + 4 * (22 + 6 + 2) + 2);
  EXPECT_EQ(printed.find('\f'), std::string::npos);
  // Searched without its final zero byte, so that a restoring sequence cut short would be found
  // too.
  EXPECT_EQ(printed.find(kDc2 + kEsc + "U"), std::string::npos);
  EXPECT_FALSE(console.trap().armed());
  // The next report resets the printer to normal width, and the channel counts so too.
  EXPECT_EQ(printer.width(), 80);
}

}  // namespace
}  // namespace scorvane
