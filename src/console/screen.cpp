/*
 * Keeps the cells, cursor and colours of the text screen and applies its wrapping and scrolling
 * rules. Text and blanks reach the cells through PutChar, which moves the cursor and calls NextRow
 * after column 80. Neither of these two bumps version_; the public methods that use them do that.
 */
#include "console/screen.h"

#include <algorithm>

namespace scorvane {

Screen::Screen() { Clear(); }

void Screen::Clear() {
  Cell blank{' ', static_cast<std::uint8_t>(colours_.foreground),
             static_cast<std::uint8_t>(colours_.background)};
  cells_.fill(blank);
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Screen::Locate(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  ++version_;
}

void Screen::SetColours(const Colours& colours) {
  colours_ = colours;
  ++version_;
}

void Screen::Write(std::string_view text) {
  int room = kColumns - column_ + 1;
  // With the cursor in column 76 there is room for 5, so 7 characters start on the next row.
  if (static_cast<int>(text.size()) > room && column_ != 1) LineEnd();
  for (char c : text) PutChar(static_cast<std::uint8_t>(c));
  ++version_;
}

void Screen::PutChar(std::uint8_t ch) {
  cells_[Index(row_, column_)] = Cell{ch, static_cast<std::uint8_t>(colours_.foreground),
                                      static_cast<std::uint8_t>(colours_.background)};
  if (column_ == kColumns) {
    NextRow();
  } else {
    ++column_;
  }
}

// The text area is rows 1 to 24; a line end below it scrolls that area up by one row.
void Screen::NextRow() {
  column_ = 1;
  // From row 24 or 25 the area scrolls instead: rows 2 to 24 move up, row 24 is blanked and the
  // cursor ends there. Row 25 keeps its contents.
  if (row_ < kRows - 1) {
    ++row_;
    return;
  }
  std::copy(cells_.begin() + kColumns, cells_.begin() + (kRows - 1) * kColumns, cells_.begin());
  Cell blank{' ', static_cast<std::uint8_t>(colours_.foreground),
             static_cast<std::uint8_t>(colours_.background)};
  std::fill(cells_.begin() + (kRows - 2) * kColumns, cells_.begin() + (kRows - 1) * kColumns,
            blank);
  row_ = kRows - 1;
}

void Screen::LineEnd() {
  NextRow();
  ++version_;
}

void Screen::Tab(int column) {
  column = std::clamp(column, 1, kColumns);
  if (column_ > column) LineEnd();
  Blanks(column - column_);
}

void Screen::Blanks(int count) {
  // Blanks wrap at column 80 without the line end Write would put first.
  for (int i = 0; i < count; ++i) PutChar(' ');
  ++version_;
}

std::string Screen::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int c = 1; c <= kColumns; ++c)
    text[static_cast<size_t>(c - 1)] = static_cast<char>(At(row, c).ch);
  return text;
}

std::string Screen::Text() const {
  std::string all;
  for (int r = 1; r <= kRows; ++r) {
    std::string line = RowText(r);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    all += line;
    if (r < kRows) all += '\n';
  }
  return all;
}

}  // namespace scorvane
