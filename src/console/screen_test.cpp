/*
 * Checks where a Screen puts what is written to it: wrapping, moving an item to the next row,
 * tabs, colours, scrolling and the plain-text form. Each test starts from a fresh Screen, drives
 * it and reads the result back through RowText, At, Text or the cursor position. Rows and columns
 * count from 1.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace scorvane {
namespace {

TEST(Screen, EightyCharactersFillTheRowAndWrapTheCursor) {
  Screen screen;
  screen.Write(std::string(80, 'x'));
  EXPECT_EQ(screen.RowText(1), std::string(80, 'x'));
  // The 80th character itself moves the cursor on; it does not wait for an 81st.
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 1);
}

TEST(Screen, AnItemLongerThanTheRoomLeftStartsOnTheNextRow) {
  Screen screen;
  screen.Locate(3, 75);
  screen.Write("ABCDEFGH");  // 8 characters, 6 columns left
  // Columns 75 to 80 stay blank, because the item moves whole instead of being split 6 and 2.
  EXPECT_EQ(screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(4).substr(0, 8), "ABCDEFGH");

  // From column 1 an item longer than the row is not moved: it wraps.
  screen.Locate(10, 1);
  screen.Write(std::string(85, 'y'));
  EXPECT_EQ(screen.RowText(10), std::string(80, 'y'));
  EXPECT_EQ(screen.RowText(11).substr(0, 6), "yyyyy ");
}

TEST(Screen, TabMovesOnOrEndsTheLineFirst) {
  Screen screen;
  screen.Locate(5, 1);
  screen.Write("AB");
  screen.Tab(10);
  screen.Write("C");
  // "AB" fills columns 1 and 2, so seven blanks (3 to 9) come before the C in column 10.
  EXPECT_EQ(screen.RowText(5).substr(0, 11), "AB       C ");
  screen.Tab(4);  // already past column 4: a line end first
  screen.Write("D");
  EXPECT_EQ(screen.RowText(6).substr(0, 5), "   D ");
  screen.Tab(5);  // the cursor stands in column 5: nothing is written
  EXPECT_EQ(screen.column(), 5);
}

TEST(Screen, ClearTakesTheCurrentColoursAndHomesTheCursor) {
  Screen screen;
  screen.SetColours({14, 1, 1});
  screen.Locate(12, 40);
  screen.Clear();
  EXPECT_EQ(screen.row(), 1);
  EXPECT_EQ(screen.column(), 1);
  // The last cell of row 25 shows that a clear also reaches the row below the 24 that scroll.
  EXPECT_EQ(screen.At(25, 80), (Screen::Cell{' ', 14, 1}));
}

TEST(Screen, CharactersKeepTheColoursTheyWereWrittenIn) {
  Screen screen;
  screen.SetColours({15, 1, 0});
  screen.Write("A");
  screen.SetColours({7, 0, 0});
  screen.Write("B");
  EXPECT_EQ(screen.At(1, 1), (Screen::Cell{'A', 15, 1}));
  EXPECT_EQ(screen.At(1, 2), (Screen::Cell{'B', 7, 0}));
}

TEST(Screen, ALineEndOnTheLastTextRowScrollsRowsOneTo24) {
  Screen screen;
  screen.Locate(1, 1);
  screen.Write("TOP");
  screen.Locate(24, 1);
  screen.Write("BOTTOM");
  screen.LineEnd();
  EXPECT_EQ(screen.RowText(23).substr(0, 6), "BOTTOM");
  EXPECT_EQ(screen.RowText(1).substr(0, 3), "   ");
  EXPECT_EQ(screen.row(), 24);
}

TEST(Screen, TextShowsRowsWithoutTrailingBlanks) {
  Screen screen;
  screen.Locate(2, 3);
  screen.Write("HI");
  std::string text = screen.Text();
  EXPECT_EQ(text.substr(0, 6), "\n  HI\n");
}

}  // namespace
}  // namespace scorvane
