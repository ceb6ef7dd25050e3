#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/colours.h"

namespace scorvane {

// The 80 x 25 text screen as a plain value: code page 437 bytes with colours, a cursor and the
// current colours. It knows the rules of where text lands; it knows nothing of any terminal.
// Rows and columns count from 1.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t foreground = 7;  // 0 to 31; 16 and up blink
    std::uint8_t background = 0;  // 0 to 7
    bool operator==(const Cell&) const = default;
  };

  Screen();

  // Fills every row with blanks in the current colours; cursor to row 1, column 1.
  void Clear();
  void Locate(int row, int column);
  // Current colours apply to every character written afterwards; the border changes at once.
  void SetColours(const Colours& colours);
  const Colours& colours() const { return colours_; }

  // Writes an item at the cursor: when it is longer than the room left on the row and the cursor
  // is not in column 1, a line end comes first. A character written in column 80 moves the cursor
  // to column 1 of the next row.
  void Write(std::string_view text);
  void LineEnd();
  void WriteLine(std::string_view text) {
    Write(text);
    LineEnd();
  }
  // A line end first when the cursor is past column n; then blanks up to column n.
  void Tab(int column);
  void Blanks(int count);

  int row() const { return row_; }
  int column() const { return column_; }
  const Cell& At(int row, int column) const { return cells_[Index(row, column)]; }

  // Row r (1 to 25) as 80 bytes, for tests and pictures.
  std::string RowText(int row) const;
  // The whole screen as 25 lines of text separated by newlines, trailing blanks dropped.
  std::string Text() const;

  // Bumped by every change, so that a terminal redraws only when something changed.
  std::uint64_t version() const { return version_; }

 private:
  static int Index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
  void PutChar(std::uint8_t ch);
  void NextRow();

  std::array<Cell, kRows * kColumns> cells_;
  int row_ = 1;
  int column_ = 1;
  Colours colours_;
  std::uint64_t version_ = 0;
};

}  // namespace scorvane
