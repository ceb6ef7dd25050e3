/*
 * Table-driven checks of how place texts become amounts of money and how those prizes are split
 * among participants. The first test sends each set of texts through ReadPrizes and then writes a
 * fixed amount in the style it found, so reading and writing are checked against each other. The
 * second skips the texts and starts from a ready Prizes, so a failure there lies in the splitting
 * or in MoneyNumber.
 */
#include "export/prizes.h"

#include <gtest/gtest.h>

namespace scorvane::exporting {
namespace {

TEST(PrizesTest, PlaceTextsThatReadAsAmounts) {
  // A separator followed by three digits groups thousands, so "$ 1.500" is 150000 cents, while one
  // or two digits are decimals, so "£2.5" is 250.
  struct Case {
    const char* name;
    std::array<std::string, 3> texts;
    std::optional<std::array<std::int64_t, 3>> cents;
    std::string written;  // 1234.50 in the pool's style
  } cases[] = {
      {"dollars before", {"$120", "$60", "$20"}, {{12000, 6000, 2000}}, "$1234.50"},
      {"euros after, spaced",
       {"120 \u20ac", "60 \u20ac", ""},
       {{12000, 6000, 0}},
       "1234,50 \u20ac"},
      {"pounds with pence",
       {"\u00a312.50", "\u00a35", "\u00a32.5"},
       {{1250, 500, 250}},
       "\u00a31234.50"},
      {"a code and a decimal comma", {"12,50 EUR", "5 EUR", ""}, {{1250, 500, 0}}, "1234,50 EUR"},
      {"thousands grouped", {"$ 1,200", "$600", "$ 1.500"}, {{120000, 60000, 150000}}, "$ 1234.50"},
      {"words", {"FIRST", "SECOND", "THIRD"}, std::nullopt, ""},
      {"a number without a currency", {"120", "60", "20"}, std::nullopt, ""},
      {"two currencies", {"$120", "60 \u20ac", ""}, std::nullopt, ""},
      {"a prize and a word", {"$120", "A PIZZA", ""}, std::nullopt, ""},
      {"no prize at all", {"", "", ""}, std::nullopt, ""},
      {"a badly grouped number", {"$1,20,0", "", ""}, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::optional<Prizes> prizes = ReadPrizes(c.texts);
    ASSERT_EQ(prizes.has_value(), c.cents.has_value()) << c.name;
    if (!prizes) continue;
    EXPECT_EQ(prizes->cents, *c.cents) << c.name;
    EXPECT_EQ(MoneyText(123450, prizes->style), c.written) << c.name;
  }
}

TEST(PrizesTest, SharedPlacesSplitThePrizesOfThePlacesTheyTakeUp) {
  // Three sharing second take up places 2 to 4, and the fourth has no prize: (6000 + 2000 + 0) / 3
  // rounds to 2667 each, a cent more in all than the 8000 there was.
  const Prizes prizes{{"$", true, false, '.'}, {12000, 6000, 2000}};
  struct Case {
    const char* name;
    std::vector<int> places;
    std::vector<std::int64_t> cents;
  } cases[] = {
      {"one each", {1, 2, 3, 4}, {12000, 6000, 2000, 0}},
      {"two first", {1, 1, 3, 4}, {9000, 9000, 2000, 0}},
      {"three second, the cent rounded", {1, 2, 2, 2, 5}, {12000, 2667, 2667, 2667, 0}},
      {"third shared beyond the prizes", {1, 2, 3, 3}, {12000, 6000, 1000, 1000}},
      {"everybody first", {1, 1, 1, 1}, {5000, 5000, 5000, 5000}},
  };
  for (const Case& c : cases) EXPECT_EQ(PrizesByPlace(prizes, c.places), c.cents) << c.name;
  EXPECT_EQ(MoneyNumber(2667), "26.67");
  EXPECT_EQ(MoneyNumber(9000), "90");
}

}  // namespace
}  // namespace scorvane::exporting
