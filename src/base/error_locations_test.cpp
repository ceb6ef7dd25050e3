/*
 * Tests the location table at run time: every entry of kEveryLocation must have its own number,
 * and that number must fall in a range of kRanges. The ranges are checked against each other as
 * well, so a number that RangeOf finds belongs to a single range.
 */
#include "base/error_locations.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace scorvane::location {
namespace {

// Both ends count as inside, so 1199 still finds the range that begins at 1000.
const Range* RangeOf(int number) {
  for (const Range& range : kRanges) {
    if (number >= range.first && number <= range.last) return &range;
  }
  return nullptr;
}

TEST(ErrorLocationsTest, NoTwoStepsShareALocation) {
  std::map<int, std::string_view> taken;
  for (const Entry& entry : kEveryLocation) {
    // On a number already taken, emplace keeps the earlier entry and returns it, so the message
    // can name both steps.
    auto [it, fresh] = taken.emplace(entry.number, entry.name);
    EXPECT_TRUE(fresh) << entry.name << " and " << it->second << " are both " << entry.number;
  }
}

TEST(ErrorLocationsTest, EveryLocationHasFourDigitsWithinALibrarysRange) {
  for (const Entry& entry : kEveryLocation) {
    EXPECT_GE(entry.number, 1000) << entry.name;
    EXPECT_LE(entry.number, 9999) << entry.name;
    EXPECT_NE(RangeOf(entry.number), nullptr)
        << entry.name << " (" << entry.number << ") lies in no library's range";
  }
}

TEST(ErrorLocationsTest, TheRangesDoNotOverlap) {
  for (const Range& a : kRanges) {
    // A range with its ends swapped would contain no number at all.
    EXPECT_LE(a.first, a.last) << a.library;
    for (const Range& b : kRanges) {
      if (&a == &b) continue;
      EXPECT_TRUE(a.last < b.first || b.last < a.first)
          << a.library << " " << a.first << " and " << b.library << " " << b.first;
    }
  }
}

}  // namespace
}  // namespace scorvane::location
