/*
 * Checks the number forms against tables of literal results, with values chosen on both sides of
 * each limit. One table runs every value through all three number functions, so their differing
 * treatment of sign, blanks and width stands side by side. The other tests cover padding and
 * cutting, the refusal of anything but digits, and rounding below zero.
 */
#include "base/number_forms.h"

#include <gtest/gtest.h>

namespace scorvane {
namespace {

struct NumberCase {
  long value;
  const char* item;
  const char* text;
  const char* pattern;
};

TEST(NumberForms, ItemTextAndPattern) {
  const NumberCase cases[] = {
      {0, " 0 ", " 0", "  0"},
      {7, " 7 ", " 7", "  7"},
      {-7, "-7 ", "-7", " -7"},
      {-12, "-12 ", "-12", "-12"},
      {1088, " 1088 ", " 1088", "%1088"},
      {999, " 999 ", " 999", "999"},
      {-99, "-99 ", "-99", "-99"},
      {-100, "-100 ", "-100", "%-100"},
      {123, " 123 ", " 123", "123"},
      {1000, " 1000 ", " 1000", "%1000"},
  };
  // 999 and 1000 stand on either side of the three-character limit, as do -99 and -100, where the
  // sign uses up one place.
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(NumberItem(c.value), c.item);
    EXPECT_EQ(NumberText(c.value), c.text);
    EXPECT_EQ(PatternNumber(c.value), c.pattern);
  }
}

TEST(NumberForms, TextFieldTakesThreeCharactersPaddedWithBlanks) {
  EXPECT_EQ(PatternText(" 7"), " 7 ");
  EXPECT_EQ(PatternText(" 12"), " 12");
  EXPECT_EQ(PatternText(""), "   ");
  EXPECT_EQ(PatternText("ABCDE"), "ABC");
}

TEST(NumberForms, TypedNumbersAreDecimalDigitsOnly) {
  struct Case {
    const char* text;
    size_t maxDigits;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"7", 2, 7},
      {"07", 2, 7},
      {"12", 2, 12},
      {"A", 2, std::nullopt},
      {"1A", 2, std::nullopt},
      {"A1", 2, std::nullopt},
      {" 5", 2, std::nullopt},
      {"5 ", 2, std::nullopt},
      {"", 2, std::nullopt},
      {"-1", 2, std::nullopt},
      {"+1", 2, std::nullopt},
      {"123", 2, std::nullopt},
      {"0", 2, 0},
      {"9999", 4, 9999},
      {"10000", 4, std::nullopt},
  };
  // Comparing optionals keeps "0", which has the value 0, apart from a refused text, which has
  // none. "10000" is refused for its length alone.
  for (const Case& c : cases) {
    EXPECT_EQ(DigitsValue(c.text, c.maxDigits), c.value) << '"' << c.text << '"';
  }
}

TEST(NumberForms, CentringRoundsHalvesDownNegativesToo) {
  const std::pair<int, int> halves[] = {{0, 0},   {1, 0},   {7, 3},  {8, 4},
                                        {-1, -1}, {-7, -4}, {-8, -4}};
  // The odd negatives tell rounding down from cutting towards zero: -7 must give -4, where plain
  // division gives -3.
  for (auto [value, half] : halves) EXPECT_EQ(FloorHalf(value), half) << value;
  EXPECT_EQ(CentredColumn(40, 11), 35);
  EXPECT_EQ(CentredColumn(40, 10), 35);
  // An empty text leaves the column at the centre itself.
  EXPECT_EQ(CentredColumn(20, 0), 20);
}

}  // namespace
}  // namespace scorvane
