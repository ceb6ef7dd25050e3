#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace scorvane {

// The pieces many screens share, each drawn the one way every screen shows it.

// Row 1: a full-width bar in the border colour with "The Scorvane" ending in column 79.
void TitleBanner(Console& console);

// 77 blanks from row 24, column 1.
void ClearMessageLine(Console& console);

// Row 24: "To Return to Menu:  Press FUNCT. 5, THEN ENTER" between blanks.
void ReturnToMenuLine(Console& console);

// A double-line frame of three rows from row and column around a title: the frame's inner width
// is the title's length.
void DoubleFrame(Console& console, int row, int column, std::string_view title);
// A single-line box with its corners at the given rows and columns; the sides are drawn row by
// row, the left one first. Writes no line end, so the box may end on row 24.
void SingleFrame(Console& console, int topRow, int bottomRow, int leftColumn, int rightColumn);
// A character repeated, as a run of code page 437 bytes.
std::string Repeat(unsigned char ch, int count);

}  // namespace scorvane
