/*
 * Reads CSV text into numbered rows of cells and offers helpers for finding the separator, reading
 * cells and naming columns. CsvParser goes through the bytes once, with pos_ as the state its
 * methods share: each one starts where the last stopped. A misplaced or missing closing quote ends
 * the reading with a CsvSyntaxError that names row and column.
 */
#include "common/csv_reader.h"

#include <algorithm>

#include "common/text.h"

namespace scorvane::common {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Left in place, the mark would become part of the first cell and hide an opening quote there.
std::string_view WithoutByteOrderMark(std::string_view bytes) {
  return bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark
             ? bytes.substr(kByteOrderMark.size())
             : bytes;
}

class CsvParser {
 public:
  CsvParser(std::string_view bytes, char separator)
      : bytes_(WithoutByteOrderMark(bytes)), separator_(separator) {}

  // Empty input gives no rows, a blank line gives a row with one empty cell, and a line end after
  // the last row adds none. "a," gives two cells, the second empty. Numbers count rows, not lines,
  // as a quoted cell may span several lines.
  std::vector<CsvRow> Rows() {
    std::vector<CsvRow> rows;
    while (pos_ < bytes_.size()) {
      CsvRow row;
      row.number = static_cast<int>(rows.size()) + 1;
      bool rowEnded = false;
      while (!rowEnded) {
        row.cells.push_back(Field(row.number, static_cast<int>(row.cells.size()) + 1));
        rowEnded = !SkipSeparator();
      }
      SkipLineEnd();
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  bool AtLineEnd() const {
    return pos_ >= bytes_.size() || bytes_[pos_] == '\n' || bytes_[pos_] == '\r';
  }

  bool SkipSeparator() {
    if (pos_ < bytes_.size() && bytes_[pos_] == separator_) {
      ++pos_;
      return true;
    }
    return false;
  }

  void SkipLineEnd() {
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  }

  std::string Field(int row, int column) {
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') return QuotedField(row, column);
    size_t start = pos_;
    while (!AtLineEnd() && bytes_[pos_] != separator_) ++pos_;
    return std::string(bytes_.substr(start, pos_ - start));
  }

  std::string QuotedField(int row, int column) {
    ++pos_;  // the opening quote
    std::string text;
    for (;;) {
      if (pos_ >= bytes_.size()) {
        throw CsvSyntaxError(row, column, "the quoted field that starts here is never closed");
      }
      char c = bytes_[pos_++];
      if (c != '"') {
        text += c;
        continue;
      }
      // A doubled quote is one quote of the text: "a""b" in the file reads as a"b.
      if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
        text += '"';
        ++pos_;
        continue;
      }
      break;
    }
    if (!AtLineEnd() && bytes_[pos_] != separator_) {
      throw CsvSyntaxError(row, column,
                           "a quoted field must end with its closing quote; \"\" stands for a "
                           "quote inside it");
    }
    return text;
  }

  // A view of the caller's bytes, which must outlive the parser; the cells returned are copies.
  std::string_view bytes_;
  char separator_;
  size_t pos_ = 0;
};

}  // namespace

char FindSeparator(std::string_view bytes, SeparatorTie tie) {
  std::string_view header = WithoutByteOrderMark(bytes);
  int commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : header) {
    // A doubled quote flips this twice and so changes nothing. Separators and line ends inside
    // quotes are passed over, so a header cell may hold either.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\r' || c == '\n') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // One semicolon against one comma gives ';' here, but ',' by the rules below. A header with no
  // separator gives ',' either way.
  if (tie == SeparatorTie::kNotComma) {
    if (semicolons >= commas && semicolons > tabs) return ';';
    if (tabs >= commas && tabs > semicolons) return '\t';
  }
  if (semicolons > commas && semicolons > tabs) return ';';
  if (tabs > commas && tabs > semicolons) return '\t';
  return ',';
}

std::vector<CsvRow> ReadCsv(std::string_view bytes) {
  return CsvParser(bytes, FindSeparator(bytes)).Rows();
}

std::vector<CsvRow> ReadCsv(std::string_view bytes, char separator) {
  return CsvParser(bytes, separator).Rows();
}

std::string TrimmedCell(const CsvRow& row, int column) {
  // Columns count from 1; one beyond the row's end reads as empty, so short rows need no check by
  // the caller.
  auto index = static_cast<size_t>(column - 1);
  return index < row.cells.size() ? Trimmed(row.cells[index]) : std::string();
}

bool IsBlankRow(const CsvRow& row) {
  return std::all_of(row.cells.begin(), row.cells.end(),
                     [](const std::string& cell) { return Trimmed(cell).empty(); });
}

std::string ColumnLetters(int column) {
  std::string letters;
  // There is no zero digit, hence the n - 1: 26 gives "Z", and 28 gives 'B', then 'A' in front,
  // "AB". Zero or less gives an empty string.
  for (int n = column; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

}  // namespace scorvane::common
