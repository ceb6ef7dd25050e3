/*
 * Checks the warnings and the game list against what stands on the screen, by whole rows or a
 * whole picture, so that stray text fails as well as missing text. The list tests place the cursor
 * before GameList, because its left half starts wherever the cursor is.
 */
#include "results/entry_pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/screen_pieces.h"
#include "support/console_fixture.h"
#include "support/headless_terminal.h"

namespace scorvane {
namespace {

using EntryPiecesTest = testing::ConsoleFixture;

TEST_F(EntryPiecesTest, WarningsRingAndStandCentredOnTheMessageLine) {
  struct Case {
    void (*warning)(Console&);
    int column;
    std::string text;
  };
  const Case cases[] = {
      {AlreadyWinnerWarning, 14, "*** THIS TEAM HAS ALREADY BEEN ENTERED AS A WINNER ***"},
      {OpponentWarning, 8, "*** THIS TEAM'S OPPONENT HAS ALREADY BEEN ENTERED AS A WINNER ***"},
      {TeamNumberWarning, 16, "*** YOU MUST ENTER THE WINNING TEAM'S NUMBER ***"},
  };
  int bells = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.warning(console);
    // Column 14 means 13 blanks before the text.
    EXPECT_EQ(CurrentRow(24), std::string(static_cast<size_t>(c.column - 1), ' ') + c.text);
    // The expected count grows by one per case, so a missing ring or a second one fails.
    EXPECT_EQ(terminal.bells(), ++bells);
    EXPECT_EQ(console.screen().row(), 24);  // no line end on row 24
    ClearMessageLine(console);
    EXPECT_EQ(CurrentRow(24), "");
  }
}

TEST_F(EntryPiecesTest, GameListFillsTheLeftHalfThenTheRight) {
  std::array<std::string, 37> names;
  // Names go up to 36 though 28 teams are listed, so a list running past the count would show.
  for (int t = 1; t <= 36; ++t) names[static_cast<size_t>(t)] = "N" + std::to_string(t);
  console.Locate(6, 1);
  GameList(console, names, 28);
  // Game 1: number items from columns 1 and 20, names from 5 and 24; games 10 to 14 on the right
  // from column 40: numbers at 40 and 60, names at 44 and 64.
  EXPECT_EQ(CurrentPicture(), testing::Picture(R"(





 1  N1              2  N2               19 N19              20 N20
 3  N3              4  N4               21 N21              22 N22
 5  N5              6  N6               23 N23              24 N24
 7  N7              8  N8               25 N25              26 N26
 9  N9              10 N10              27 N27              28 N28
 11 N11             12 N12
 13 N13             14 N14
 15 N15             16 N16
 17 N17             18 N18
)"));
}

TEST_F(EntryPiecesTest, GameListWithAnOddTeamCountNamesAnEmptyLastTeam) {
  std::array<std::string, 37> names;
  names[1] = "ALPHA";
  names[2] = "BETA";
  names[3] = "GAMMA";
  console.Locate(6, 1);
  GameList(console, names, 3);
  // Teams are taken in pairs, so team 3 brings number 4 with its empty name. The row has 9
  // characters, 10 blanks, then the number item from column 20.
  EXPECT_EQ(CurrentRow(7), " 3  GAMMA" + std::string(10, ' ') + " 4");
}

}  // namespace
}  // namespace scorvane
