#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::common {

// The spreadsheet files the front end writes (the week's, the season's, the chances): UTF-8, a
// header row, then a row per record, each row ended by CR LF.
//   - A text that a spreadsheet would take for a formula (it begins with =, +, -, @, a tab or a
//     carriage return) gets a leading apostrophe, so that it opens as the text it is.
//   - A field holding the separator, a double quote or a line break is quoted, its quotes doubled.
//   - A number is written as it is, its decimal point as the style's decimal mark.
// Example, in the default style:  1,"Smith, Ann",'=SUM(A1),56.2
// and with separator ';' and decimal mark ',':  1;Smith, Ann;'=SUM(A1);56,2

// How a spreadsheet program expects its files: separator, decimal mark and whether the file
// starts with UTF-8's byte order mark (some programs take a file without one for another code
// page).
struct CsvStyle {
  char separator = ',';
  char decimalMark = '.';
  bool byteOrderMark = false;
};

// Writes one file, cell by cell and row by row.
class CsvWriter {
 public:
  explicit CsvWriter(const CsvStyle& style = {});

  // A text cell (UTF-8): guarded against formulas and quoted as needed.
  CsvWriter& Text(std::string_view utf8);
  // A number cell from its plain form: digits, a leading minus and a decimal point ("-3", "56.2").
  CsvWriter& Number(std::string_view plain);
  CsvWriter& Number(std::integral auto value) { return Number(std::to_string(value)); }
  // A row of text cells, ended: a header row.
  void TextRow(const std::vector<std::string>& texts);
  // Ends the row; the next cell starts another.
  void EndRow();

  // The file so far.
  const std::string& bytes() const { return bytes_; }

 private:
  void Cell(std::string field);

  CsvStyle style_;
  std::string bytes_;
  bool inRow_ = false;
};

}  // namespace scorvane::common
