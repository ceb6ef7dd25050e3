/*
 * Checks the exact bytes CsvWriter produces: the guard against formulas, the quoting, the numbers
 * and the three settings of a style. Each case gets a fresh writer, since bytes() returns all that
 * was written so far.
 */
#include "common/csv_writer.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

// Guard and quoting are separate steps, and some texts need both: a leading carriage return gets
// the apostrophe and the quotes, while a leading tab gets the apostrophe alone, as a tab is not
// the separator here.
TEST(CsvWriterTest, TextsThatLookLikeFormulasAreGuarded) {
  struct Case {
    const char* name;
    std::string text;
    std::string field;
  } cases[] = {
      {"plain", "Ann", "Ann"},
      {"equals", "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""},
      {"plus", "+1", "'+1"},
      {"minus", "-2+3", "'-2+3"},
      {"at", "@SUM(A1)", "'@SUM(A1)"},
      {"tab", "\tx", "'\tx"},
      {"carriage return", "\rx", "\"'\rx\""},
      {"minus later is harmless", "Ann-Marie", "Ann-Marie"},
      {"comma is quoted", "Smith, Ann", "\"Smith, Ann\""},
      {"line feed is quoted", "two\nlines", "\"two\nlines\""},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    CsvWriter csv;
    csv.Text(c.text).EndRow();
    EXPECT_EQ(csv.bytes(), c.field + "\r\n") << c.name;
  }
}

// Numbers are left as numbers: a minus is a sign, not a formula.
TEST(CsvWriterTest, RowsOfTextsAndNumbers) {
  CsvWriter csv;
  csv.TextRow({"Name", "Points"});
  // The empty text shows as two commas in a row. Number(1) takes the integral overload,
  // Number("-2.5") the one for plain text.
  csv.Number(1).Text("a,b").Text("").Number("-2.5").EndRow();
  csv.Number(std::uint64_t{387420489}).EndRow();
  EXPECT_EQ(csv.bytes(), "Name,Points\r\n1,\"a,b\",,-2.5\r\n387420489\r\n");
}

// The first cell holds both separators, so that every style must quote it.
TEST(CsvWriterTest, TheStyleSetsSeparatorDecimalMarkAndByteOrderMark) {
  struct Case {
    const char* name;
    CsvStyle style;
    std::string bytes;
  } cases[] = {
      {"default", {}, "\"Smith, Ann;1\",56.2,'=1\r\n"},
      {"semicolons and decimal commas", {';', ',', false}, "\"Smith, Ann;1\";56,2;'=1\r\n"},
      {"decimal comma beside commas", {',', ',', false}, "\"Smith, Ann;1\",\"56,2\",'=1\r\n"},
      {"byte order mark", {',', '.', true}, "\xEF\xBB\xBF\"Smith, Ann;1\",56.2,'=1\r\n"},
  };
  for (const Case& c : cases) {
    CsvWriter csv(c.style);
    // With a comma as both separator and decimal mark, 56.2 becomes 56,2 and must be quoted, or it
    // would read as two cells.
    csv.Text("Smith, Ann;1").Number("56.2").Text("=1").EndRow();
    EXPECT_EQ(csv.bytes(), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::common
