#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::common {

// Reads the comma-separated files a spreadsheet program saves:
//   - fields separated by commas, records by line ends (CR LF, LF or CR); a file whose header row
//     holds more semicolons or tabs than commas is read with that separator instead, as many
//     spreadsheet programs outside the US save CSV with semicolons;
//   - a field that begins with a double quote runs to the closing quote and may hold separators,
//     line ends and doubled quotes ("" stands for one quote);
//   - a UTF-8 byte order mark at the start is skipped; the bytes are otherwise left as they are.
// Example: Harbor Gulls,"Gulls, The",HARB  gives the three fields Harbor Gulls / Gulls, The / HARB.
// Rows are numbered from 1 as the spreadsheet numbers them, so a header row is row 1.
struct CsvRow {
  int number = 0;
  std::vector<std::string> cells;
};

// A file that is not well-formed CSV: where it goes wrong (row and column from 1) and how.
class CsvSyntaxError : public std::runtime_error {
 public:
  CsvSyntaxError(int row, int column, const std::string& message)
      : std::runtime_error(message), row_(row), column_(column) {}
  int row() const { return row_; }
  int column() const { return column_; }

 private:
  int row_;
  int column_;
};

// How a header row holding as many commas as semicolons (or tabs) is read. A file of numbers
// saved with decimal commas holds, in a row, a comma in a number for each separator at most, so
// there the other one is the separator; in a file of texts commas are the likelier.
enum class SeparatorTie : std::uint8_t { kComma, kNotComma };

// The separator of the file: ',', ';' or '\t', whichever the header row (the first row, outside
// quotes) holds most of; ',' when it holds none, or as many of two, but for the tie given.
char FindSeparator(std::string_view bytes, SeparatorTie tie = SeparatorTie::kComma);

// All rows of the file (with the separator FindSeparator finds, or the one given), blank ones
// included, so that row numbers match the spreadsheet's. A line end at the very end of the file
// does not start another row.
std::vector<CsvRow> ReadCsv(std::string_view bytes);
std::vector<CsvRow> ReadCsv(std::string_view bytes, char separator);

// The cell of column `column` (from 1) without the blanks and tabs around it; empty beyond the
// row's last cell.
std::string TrimmedCell(const CsvRow& row, int column);

// Whether the row holds nothing but blanks and tabs.
bool IsBlankRow(const CsvRow& row);

// The spreadsheet's name of a column: 1 is A, 26 is Z, 27 is AA.
std::string ColumnLetters(int column);

}  // namespace scorvane::common
