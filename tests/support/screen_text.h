#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "console/screen.h"

namespace scorvane::testing {

// `count` blanks: the gaps of a row or a printed line as it should read.
inline std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// Row r (1 to 25) of the screen, its code page 437 bytes, trailing blanks dropped.
inline std::string TrimmedRow(const Screen& screen, int row) {
  std::string text = screen.RowText(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A row as it should read: each text from its column (from 1), trailing blanks dropped; the form
// in which TrimmedRow returns a row.
inline std::string RowOf(const std::vector<std::pair<int, std::string>>& pieces) {
  std::string row(Screen::kColumns, ' ');
  for (const auto& [column, text] : pieces)
    row.replace(static_cast<size_t>(column - 1), text.size(), text);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The screen as the operator sees it, in UTF-8: every row with its glyphs and without its
// trailing blanks, each ending in a newline, and none of the blank rows below the last written
// one. Compared with a Picture, a whole screen reads as itself.
inline std::string ScreenPicture(const Screen& screen) {
  std::string picture;
  size_t end = 0;  // the picture up to the last row with something on it
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (std::uint8_t byte : TrimmedRow(screen, row)) picture += Cp437ToUtf8(byte);
    picture += '\n';
    if (picture.size() > 1 && picture[picture.size() - 2] != '\n') end = picture.size();
  }
  picture.resize(end);
  return picture;
}

// A raw string literal as a screen picture: the literal opens with a line end, so that its first
// row stands under the others in the source.
inline std::string Picture(std::string_view literal) {
  if (!literal.empty() && literal.front() == '\n') literal.remove_prefix(1);
  return std::string(literal);
}

// The texts one row showed, in order, each only once while it stays.
class RowHistory {
 public:
  explicit RowHistory(int row) : row_(row) {}
  void Note(const Screen& screen) {
    std::string text = TrimmedRow(screen, row_);
    if (texts_.empty() || texts_.back() != text) texts_.push_back(std::move(text));
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  int row_;
  std::vector<std::string> texts_;
};

}  // namespace scorvane::testing
