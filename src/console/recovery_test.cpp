/*
 * Runs the recovery screen against a headless terminal and compares the rows it shows and the
 * answer it gives. Keys are queued before RunRecoveryScreen is called, since it reads its answer
 * before returning. One table covers the look of the error kinds; the other tests cover the answer
 * key, typed-ahead keys, the return key trap and leftovers of an earlier screen.
 */
#include "console/recovery.h"

#include <gtest/gtest.h>

#include "console/screen_pieces.h"
#include "support/console_fixture.h"
#include "support/headless_terminal.h"

namespace scorvane {
namespace {

using RecoveryTest = testing::ConsoleFixture;
using testing::RowOf;

// One error number with the heading, frame and advice it should produce; lines must hold four
// entries, because the loop below reads indexes 0 to 3.
struct ScreenCase {
  int number;
  const char* word;
  int column;
  int width;
  std::vector<std::pair<int, std::string>> lines;  // row 9, 11, 13, 15 by column; {0, ""} empty
  bool canContinue;
};

// Column 0 lies off the screen, so it can stand for a row expected to be blank.
const std::pair<int, std::string> kNone{0, ""};

TEST_F(RecoveryTest, EachKindShowsItsFrameAndMessageLines) {
  const std::vector<std::pair<int, std::string>> device = {
      {19, "Please check your printer to be sure that:"},
      {24, "+ It has been turned on."},
      {24, "+ It is not out of paper."},
      {24, "+ The cable is properly connected."}};
  const std::vector<std::pair<int, std::string>> internal = {
      {21, "Note the Error number and Location, then"},
      {25, "reload the program and try again."},
      kNone,
      kNone};
  const std::vector<std::pair<int, std::string>> full = {
      {34, "Disk is Full."},
      {24, "Create another Working Disk and"},
      {21, "Copy all files for thid pool onto it."},
      kNone};
  // Errors 5 and 24 differ only in the frame width, which grows from 27 to 28 with the second
  // digit.
  const ScreenCase cases[] = {
      {5, "INTERNAL", 27, 27, internal, false},
      {24, "INTERNAL", 27, 28, internal, false},
      {25, "DEVICE", 27, 26, device, true},
      {27, "DEVICE", 27, 26, device, true},
      {53,
       "FILE HANDLING",
       24,
       33,
       {{33, "File not found."},
        {19, "Make sure that all files for this pool are on"},
        {19, "the disk.  See page 5 of the User's Guide."},
        kNone},
       false},
      {61, "FILE HANDLING", 24, 33, full, false},
      {62, "INTERNAL", 27, 28, internal, false},
      {70,
       "DISK",
       28,
       24,
       {{30, "Disk Write Protected."}, {28, "Remove write protect tab."}, kNone, kNone},
       false},
      {71,
       "DISK",
       28,
       24,
       {{32, "Disk not ready."},
        {19, "Make sure the Scorvane disk is in the"},
        {15, "default drive and the door is completely closed."},
        kNone},
       false},
      {72,
       "DISK",
       28,
       24,
       {{32, "Disk media failure."}, {24, "Copy all files onto another disk."}, kNone, kNone},
       false},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.number);
    // x ends the program on every kind of screen, the device one included, so the answer is false
    // throughout.
    terminal.Type("x");
    EXPECT_FALSE(RunRecoveryScreen(console, c.number, 1234));

    EXPECT_EQ(ShownRow(4), RowOf({{c.column, "\xC9" + Repeat(0xCD, c.width) + "\xBB"}}));
    // The row has column - 1 blanks, two borders and the inner width: 26 + 2 + 26 = 54 for a
    // device error. A heading of another length would miss the frame's right edge.
    EXPECT_EQ(ShownRow(5).size(), static_cast<size_t>(c.column + c.width + 1));
    EXPECT_EQ(ShownRow(5), RowOf({{c.column, "\xBA " + std::string(c.word) + " ERROR " +
                                                 std::to_string(c.number) + " AT 1234  \xBA"}}));
    EXPECT_EQ(ShownRow(6), RowOf({{c.column, "\xC8" + Repeat(0xCD, c.width) + "\xBC"}}));
    const int rows[] = {9, 11, 13, 15};
    for (size_t i = 0; i < 4; ++i) {
      const auto& [column, text] = c.lines[i];
      EXPECT_EQ(ShownRow(rows[i]), column == 0 ? "" : RowOf({{column, text}})) << "row " << rows[i];
    }
    EXPECT_EQ(ShownRow(21),
              c.canContinue
                  ? RowOf({{20, "\xB3    C - To continue the program.   or"}, {60, "\xB3"}})
                  : RowOf({{20, "\xB3"}, {60, "\xB3"}}));
    EXPECT_EQ(ShownRow(22), RowOf({{20, "\xB3    Any key to exit to DOS."}, {60, "\xB3"}}));
    EXPECT_EQ(ShownRow(24), RowOf({{20, "\xC0" + Repeat(0xC4, 39) + "\xD9"}}));
  }
}

TEST_F(RecoveryTest, ContinueOnlyWithCOnTheDeviceScreen) {
  const struct {
    int number;
    char key;
    bool continues;
  } cases[] = {{27, 'c', true},  {25, 'C', true},  {27, 'x', false},
               {53, 'C', false}, {72, 'c', false}, {24, 'c', false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + c.key);
    terminal.Type(std::string(1, c.key));
    EXPECT_EQ(RunRecoveryScreen(console, c.number, 4001), c.continues);
  }
}

TEST_F(RecoveryTest, KeysTypedAheadAreReadAsTheAnswer) {
  terminal.TypeAhead("q");
  terminal.Type("c");
  EXPECT_FALSE(RunRecoveryScreen(console, 27, 4001));
  // The c is still queued, which shows that q was the answer read.
  EXPECT_EQ(terminal.keysLeft(), 1u);
}

TEST_F(RecoveryTest, TheBellSoundsAndAnArmedReturnKeyDoesNothing) {
  console.trap().Arm(ReturnAction::kBeepAndReturn);
  terminal.Type(kKeyF5);
  // Had the trap stayed armed, F5 would be kept as pending instead of answering the screen; the
  // one bell is the screen's own.
  EXPECT_FALSE(RunRecoveryScreen(console, 27, 4001));
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(RecoveryTest, ADiskScreenAfterADeviceScreenShowsOnlyItsOwnLines) {
  terminal.Type("c");
  ASSERT_TRUE(RunRecoveryScreen(console, 27, 4001));
  terminal.Type("x");
  RunRecoveryScreen(console, 70, 3001);
  // Device advice fills rows 13 and 15 and the C line row 21, so these are the rows where old text
  // would show.
  EXPECT_EQ(ShownRow(13), "");
  EXPECT_EQ(ShownRow(15), "");
  EXPECT_EQ(ShownRow(21), RowOf({{20, "\xB3"}, {60, "\xB3"}}));
}

}  // namespace
}  // namespace scorvane
