/*
 * Draws shared screen parts by moving the console's cursor and printing code page 437 line
 * characters. Colours are whatever the caller has set, except in the banner, which sets its own
 * and then goes back to the pool's.
 */
#include "console/screen_pieces.h"

namespace scorvane {

void TitleBanner(Console& console) {
  const Colours& pool = console.poolColours();
  // A cell background runs from 0 to 7, so a border of 9 becomes background 1.
  console.SetColours({pool.foreground, pool.border % 8, pool.border});
  console.Locate(1, 1);
  console.Blanks(67);
  console.Print("The Scorvane");
  console.Print(" ");
  console.UsePoolColours();
}

void ClearMessageLine(Console& console) {
  console.Locate(24, 1);
  // Stopping at column 77 keeps clear of column 80, where a character on row 24 scrolls the
  // screen.
  console.Blanks(77);
}

void ReturnToMenuLine(Console& console) {
  console.Locate(24, 1);
  console.Blanks(17);
  console.Print("To Return to Menu:  Press FUNCT. 5, THEN ENTER");
  console.Blanks(15);
}

std::string Repeat(unsigned char ch, int count) {
  return std::string(static_cast<size_t>(count > 0 ? count : 0), static_cast<char>(ch));
}

void SingleFrame(Console& console, int topRow, int bottomRow, int leftColumn, int rightColumn) {
  int inner = rightColumn - leftColumn - 1;
  console.Locate(topRow, leftColumn);
  console.Print("\xDA" + Repeat(0xC4, inner) + "\xBF");
  for (int row = topRow + 1; row < bottomRow; ++row) {
    console.Locate(row, leftColumn);
    console.Print("\xB3");
    console.Locate(row, rightColumn);
    console.Print("\xB3");
  }
  console.Locate(bottomRow, leftColumn);
  console.Print("\xC0" + Repeat(0xC4, inner) + "\xD9");
}

void DoubleFrame(Console& console, int row, int column, std::string_view title) {
  int width = static_cast<int>(title.size());
  console.Locate(row, column);
  // Each row ends with a line end, so the frame's last row must be above 24 or the screen scrolls.
  console.PrintLine("\xC9" + Repeat(0xCD, width) + "\xBB");
  console.Locate(row + 1, column);
  console.PrintLine("\xBA" + std::string(title) + "\xBA");
  console.Locate(row + 2, column);
  console.PrintLine("\xC8" + Repeat(0xCD, width) + "\xBC");
}

}  // namespace scorvane
