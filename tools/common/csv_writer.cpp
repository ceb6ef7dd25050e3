/*
 * Builds a CSV file in one string, bytes_. Text and Number prepare a field and hand it to Cell,
 * which puts the separator before it and quotes it where needed; EndRow closes the record.
 */
#include "common/csv_writer.h"

namespace scorvane::common {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a spreadsheet takes for the start of a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

}  // namespace

CsvWriter::CsvWriter(const CsvStyle& style) : style_(style) {
  if (style_.byteOrderMark) bytes_ = kByteOrderMark;
}

CsvWriter& CsvWriter::Text(std::string_view utf8) {
  std::string field(utf8);
  // Only the first character counts. The apostrophe goes in before Cell runs, so it ends up inside
  // the quotes.
  if (!field.empty() && kFormulaStarts.find(field.front()) != std::string_view::npos) {
    field.insert(0, 1, '\'');
  }
  Cell(std::move(field));
  return *this;
}

// Not guarded, so "-3" stays a number. The decimal mark is replaced before Cell looks at the
// field, so a mark equal to the separator gets quoted.
CsvWriter& CsvWriter::Number(std::string_view plain) {
  std::string field(plain);
  for (char& c : field) {
    if (c == '.') c = style_.decimalMark;
  }
  Cell(std::move(field));
  return *this;
}

void CsvWriter::TextRow(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) Text(text);
  EndRow();
}

void CsvWriter::EndRow() {
  bytes_ += "\r\n";
  inRow_ = false;
}

void CsvWriter::Cell(std::string field) {
  // A flag, since an empty first cell adds no bytes but still needs a separator after it.
  if (inRow_) bytes_ += style_.separator;
  inRow_ = true;
  // find_first_of takes a C string, so the array must end in '\0'.
  const char quoted[] = {style_.separator, '"', '\r', '\n', '\0'};
  if (field.find_first_of(quoted) == std::string::npos) {
    bytes_ += field;
    return;
  }
  bytes_ += '"';
  for (char c : field) {
    bytes_ += c;
    if (c == '"') bytes_ += '"';
  }
  bytes_ += '"';
}

}  // namespace scorvane::common
