#include "results/entry_pieces.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/headless_terminal.h"
#include "console/screen_pieces.h"
#include "support/console_fixture.h"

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
    EXPECT_EQ(CurrentRow(24), std::string(static_cast<size_t>(c.column - 1), ' ') + c.text);
    EXPECT_EQ(terminal.bells(), ++bells);
    EXPECT_EQ(console.screen().row(), 24);  // no line end on row 24
    ClearMessageLine(console);
    EXPECT_EQ(CurrentRow(24), "");
  }
}

TEST_F(EntryPiecesTest, GameListFillsTheLeftHalfThenTheRight) {
  std::array<std::string, 37> names;
  for (int t = 1; t <= 36; ++t) names[static_cast<size_t>(t)] = "N" + std::to_string(t);
  console.Locate(6, 1);
  GameList(console, names, 28);
  auto at = [&](int row, int column, size_t length) {
    return CurrentRow(row).append(80, ' ').substr(static_cast<size_t>(column - 1), length);
  };
  // Game 1: number items from columns 1 and 20, names from 5 and 24.
  EXPECT_EQ(at(6, 1, 25), " 1  N1" + std::string(13, ' ') + " 2  N2");
  EXPECT_EQ(at(14, 1, 26), " 17 N17" + std::string(12, ' ') + " 18 N18");
  // Games 10 to 14 on the right from column 40: numbers at 40 and 60, names at 44 and 64.
  EXPECT_EQ(at(6, 40, 27), " 19 N19" + std::string(13, ' ') + " 20 N20");
  EXPECT_EQ(at(10, 40, 27), " 27 N27" + std::string(13, ' ') + " 28 N28");
  EXPECT_EQ(at(11, 40, 40), std::string(40, ' '));
  EXPECT_EQ(CurrentRow(15), "");
}

TEST_F(EntryPiecesTest, GameListWithAnOddTeamCountNamesAnEmptyLastTeam) {
  std::array<std::string, 37> names;
  names[1] = "ALPHA";
  names[2] = "BETA";
  names[3] = "GAMMA";
  console.Locate(6, 1);
  GameList(console, names, 3);
  EXPECT_EQ(CurrentRow(7), " 3  GAMMA" + std::string(10, ' ') + " 4");
}

}  // namespace
}  // namespace scorvane
