/*
 * Checks the CSV reader by feeding it literal byte strings and comparing the rows, the separator
 * chosen, the place an error names and the column letters. The tables of cases stream each case's
 * name into the assertion, so that a failure tells which input broke. Most inputs go through the
 * one-argument ReadCsv, so finding the separator is tested along with the parsing.
 */
#include "common/csv_reader.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// Drops the row numbers, so that a whole file compares with nested lists in one EXPECT_EQ; the
// numbers have a test of their own.
Cells CellsOf(const std::vector<CsvRow>& rows) {
  Cells cells;
  for (const CsvRow& row : rows) cells.push_back(row.cells);
  return cells;
}

// The blank line gives one empty cell, not a row without cells, and ",," gives three: a record
// holds one field more than it has separators. In the semicolon and tab cases a bare comma must
// stay inside its cell.
TEST(CsvReaderTest, ReadsWhatSpreadsheetsWrite) {
  struct Case {
    const char* name;
    std::string bytes;
    Cells expected;
  } cases[] = {
      {"plain CR LF",
       "Team,Short\r\nHarbor Gulls,GULL\r\n",
       {{"Team", "Short"}, {"Harbor Gulls", "GULL"}}},
      {"comma inside quotes", "\"Gulls, The\",GULL\n", {{"Gulls, The", "GULL"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"line end inside quotes", "\"two\r\nlines\",z\n", {{"two\r\nlines", "z"}}},
      {"LF and no final line end", "a\nb", {{"a"}, {"b"}}},
      {"empty fields", ",,\n", {{"", "", ""}}},
      {"empty quoted field", "\"\",x\n", {{"", "x"}}},
      {"blank line is a row", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"byte order mark", "\xEF\xBB\xBFTeam,Short\n", {{"Team", "Short"}}},
      {"blanks kept", " a , b \n", {{" a ", " b "}}},
      {"UTF-8 untouched", "Caf\xC3\xA9\n", {{"Caf\xC3\xA9"}}},
      {"semicolons, a comma in a name",
       "Team;Short\r\nGulls, The;GULL\r\n",
       {{"Team", "Short"}, {"Gulls, The", "GULL"}}},
      {"semicolons after a byte order mark",
       "\xEF\xBB\xBFName;G1;P1\nAnn;\"A;B\";1\n",
       {{"Name", "G1", "P1"}, {"Ann", "A;B", "1"}}},
      {"tabs", "Team\tShort\nA, B\tAB\n", {{"Team", "Short"}, {"A, B", "AB"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsOf(ReadCsv(c.bytes)), c.expected) << c.name;
  }
}

// The header row decides; separators inside its quotes and in later rows do not count.
TEST(CsvReaderTest, TheSeparatorComesFromTheHeaderRow) {
  struct Case {
    const char* name;
    std::string bytes;
    char separator;
  } cases[] = {
      {"commas", "Team,Short\n", ','},
      {"semicolons", "Team;Short;Note\n", ';'},
      {"tabs", "Team\tShort\n", '\t'},
      {"one column", "Team\nA;B;C\n", ','},
      {"quoted semicolons", "\"a;b;c\",Short\n", ','},
      {"a comma beside more semicolons", "Team, name;Short;Note\n", ';'},
      {"as many commas as semicolons", "a,b;c\n", ','},
      {"empty file", "", ','},
  };
  // These run with the default tie, kComma: "a,b;c" holds one of each and gives the comma, whereas
  // "Team, name;Short;Note" has two semicolons against one comma and gives the semicolon.
  for (const Case& c : cases) EXPECT_EQ(FindSeparator(c.bytes), c.separator) << c.name;

  // In a file of numbers, a tie is a decimal comma in a number for each separator.
  const Case numbers[] = {
      {"decimal commas beside semicolons", "1;0,62;0,05\n", ';'},
      {"a decimal comma beside a tab", "1\t62,5%\n", '\t'},
      {"commas alone", "1,0.62\n", ','},
      {"more commas than semicolons", "a,b,c;d\n", ','},
  };
  // "1;0,62;0,05" holds two semicolons and two commas, a tie that kNotComma gives to the
  // semicolon. The last two cases are no ties, so the larger count must still win.
  for (const Case& c : numbers) {
    EXPECT_EQ(FindSeparator(c.bytes, SeparatorTie::kNotComma), c.separator) << c.name;
  }
}

TEST(CsvReaderTest, RowsAreNumberedAsInTheSpreadsheet) {
  // The quoted line end does not start a new row.
  std::vector<CsvRow> rows = ReadCsv("h\n\"x\ny\"\n\nlast\n");
  // Fatal on a mismatch, because rows[1] and rows[3] are indexed below. The four rows are the
  // header, the quoted x and y, the blank line and "last".
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1].number, 2);
  EXPECT_EQ(rows[3].number, 4);
  EXPECT_EQ(rows[3].cells[0], "last");
}

// Both places are counted in fields and records, not in characters or lines. The unclosed quote
// swallows the line ends after it, yet the error must name row 2, column 2, where the quote opens.
TEST(CsvReaderTest, MalformedQuotesNameTheirPlace) {
  struct Case {
    const char* name;
    std::string bytes;
    int row, column;
  } cases[] = {
      {"never closed", "a,b\nc,\"open\nmore\n", 2, 2},
      {"text after closing quote", "a\nb,\"x\"y,z\n", 2, 2},
  };
  for (const Case& c : cases) {
    try {
      ReadCsv(c.bytes);
      // Without this, a ReadCsv that accepts the malformed bytes would pass unnoticed.
      ADD_FAILURE() << c.name << ": no error";
    } catch (const CsvSyntaxError& error) {
      EXPECT_EQ(error.row(), c.row) << c.name;
      EXPECT_EQ(error.column(), c.column) << c.name;
    }
  }
}

// The values sit on both sides of each carry: the letters have no zero, so 52 is AZ (26 + 26) and
// 53 moves on to BA.
TEST(CsvReaderTest, ColumnLetters) {
  EXPECT_EQ(ColumnLetters(1), "A");
  EXPECT_EQ(ColumnLetters(26), "Z");
  EXPECT_EQ(ColumnLetters(27), "AA");
  EXPECT_EQ(ColumnLetters(52), "AZ");
  EXPECT_EQ(ColumnLetters(53), "BA");
}

}  // namespace
}  // namespace scorvane::common
