#include "console/screen_pieces.h"

#include <gtest/gtest.h>

#include "console/headless_terminal.h"

namespace scorvane {
namespace {

class ScreenPiecesTest : public ::testing::Test {
 protected:
  std::string Row(int row) {
    console.Show();
    std::string text = terminal.screen().RowText(row);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  HeadlessTerminal terminal;
  Console console{terminal};
};

TEST_F(ScreenPiecesTest, TitleBannerIsABarInTheBorderColour) {
  console.SetPoolColours({15, 3, 1});
  console.UsePoolColours();
  console.Clear();
  TitleBanner(console);
  console.Print("X");
  EXPECT_EQ(Row(1), std::string(67, ' ') + "The Scorvane");
  for (int column : {1, 68, 79, 80}) {
    EXPECT_EQ(terminal.screen().At(1, column).foreground, 15);
    EXPECT_EQ(terminal.screen().At(1, column).background, 1);
  }
  // The rest of the screen keeps the pool's colours.
  EXPECT_EQ(terminal.screen().At(2, 1), (Screen::Cell{'X', 15, 3}));
}

TEST_F(ScreenPiecesTest, WarningsRingAndStandCentredOnTheMessageLine) {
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
    EXPECT_EQ(Row(24), std::string(static_cast<size_t>(c.column - 1), ' ') + c.text);
    EXPECT_EQ(terminal.bells(), ++bells);
    EXPECT_EQ(console.screen().row(), 24);  // no line end on row 24
    ClearMessageLine(console);
    EXPECT_EQ(Row(24), "");
  }
}

TEST_F(ScreenPiecesTest, GameListFillsTheLeftHalfThenTheRight) {
  std::array<std::string, 37> names;
  for (int t = 1; t <= 36; ++t) names[static_cast<size_t>(t)] = "N" + std::to_string(t);
  console.Locate(6, 1);
  GameList(console, names, 28);
  auto at = [&](int row, int column, size_t length) {
    return Row(row).append(80, ' ').substr(static_cast<size_t>(column - 1), length);
  };
  // Game 1: number items from columns 1 and 20, names from 5 and 24.
  EXPECT_EQ(at(6, 1, 25), " 1  N1" + std::string(13, ' ') + " 2  N2");
  EXPECT_EQ(at(14, 1, 26), " 17 N17" + std::string(12, ' ') + " 18 N18");
  // Games 10 to 14 on the right from column 40: numbers at 40 and 60, names at 44 and 64.
  EXPECT_EQ(at(6, 40, 27), " 19 N19" + std::string(13, ' ') + " 20 N20");
  EXPECT_EQ(at(10, 40, 27), " 27 N27" + std::string(13, ' ') + " 28 N28");
  EXPECT_EQ(at(11, 40, 40), std::string(40, ' '));
  EXPECT_EQ(Row(15), "");
}

TEST_F(ScreenPiecesTest, GameListWithAnOddTeamCountNamesAnEmptyLastTeam) {
  std::array<std::string, 37> names;
  names[1] = "ALPHA";
  names[2] = "BETA";
  names[3] = "GAMMA";
  console.Locate(6, 1);
  GameList(console, names, 3);
  EXPECT_EQ(Row(7), " 3  GAMMA" + std::string(10, ' ') + " 4");
}

TEST_F(ScreenPiecesTest, ReturnToMenuLine) {
  ReturnToMenuLine(console);
  EXPECT_EQ(Row(24), std::string(17, ' ') + "To Return to Menu:  Press FUNCT. 5, THEN ENTER");
  EXPECT_EQ(console.screen().column(), 79);
}

TEST_F(ScreenPiecesTest, DigitCheck) {
  const std::pair<const char*, bool> cases[] = {{"7", true},   {"07", true},  {"12", true},
                                                {"A", false},  {"1A", false}, {"A1", false},
                                                {" 5", false}, {"5 ", false}};
  for (auto [text, yes] : cases) EXPECT_EQ(DigitCheck(text), yes) << '"' << text << '"';
}

}  // namespace
}  // namespace scorvane
