/*
 * Checks the standings sort from its sequence of gaps to the participant numbers read back out of
 * the sorted keys. The ranking tests turn wanted totals into real keys through ApplyGameResult,
 * lay them out in a chosen start order, sort them and compare the participants by position. The
 * remaining tests write key texts by hand, so byte comparison, number reading and the filling of
 * standingsOrder are checked without the scoring step. Entries count from 1 throughout, as in the
 * tables.
 */
#include "scoring/standings_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "scoring/totals.h"

namespace scorvane {
namespace {

// For 5 participants, 1.5 * 5 = 7.5 rounds to 8, and halving gives 4, 2, 1; cutting 7.5 down to 7
// would start at 3 instead. For 90, 135 halves to 67.
TEST(SortGapsTest, HalvesFromOneAndAHalfTimesTheCount) {
  struct Case {
    int count;
    std::vector<int> gaps;
  };
  const Case cases[] = {
      {1, {1}},
      {2, {1}},
      {3, {2, 1}},
      {5, {4, 2, 1}},
      {10, {7, 3, 1}},
      {14, {10, 5, 2, 1}},
      {20, {15, 7, 3, 1}},
      {90, {67, 33, 16, 8, 4, 2, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortGaps(c.count), c.gaps) << c.count << " participants";
}

// Filled by position as participant, best, scored, whereas the ranking compares best first, then
// scored, then participant.
struct Totals {
  int participant;
  int best;
  int scored;
};

// Builds the keys as ApplyGameResult does, entry k holding the k-th of the given totals.
StandingsTable KeysFor(const std::vector<Totals>& entries) {
  PoolData pool;
  // ApplyGameResult builds keys for rows 1 to this count only, so the entries must number their
  // participants 1 to n without gaps, in whatever order.
  pool.participantCount = static_cast<std::int16_t>(entries.size());
  StandingsTable built;
  built.maxTotal = 171;
  for (const Totals& t : entries) {
    auto row = static_cast<size_t>(t.participant);
    built.pointsScored[row] = static_cast<std::int16_t>(t.scored);
    // Best possible is recomputed as maxTotal minus points lost, so the wanted value is given as
    // its complement: a best of 100 stores 71 lost, and 171 - 71 gives 100 again.
    built.pointsLost[row] = static_cast<std::int16_t>(171 - t.best);
  }
  ApplyGameResult(pool, built, 1, false);  // game 1 names no team, so the totals stay
  StandingsTable placed;
  for (size_t k = 0; k < entries.size(); ++k) {
    // Keys are built by participant number but placed by list position, which lets the caller
    // choose the order the sort starts from.
    placed.standingsKey[k + 1] = built.standingsKey[static_cast<size_t>(entries[k].participant)];
  }
  return placed;
}

std::vector<int> SortedParticipants(std::vector<Totals> entries) {
  StandingsTable table = KeysFor(entries);
  int n = static_cast<int>(entries.size());
  SortStandings(table, n);
  std::vector<int> order;
  for (int r = 1; r <= n; ++r) order.push_back(ParticipantAtPosition(table, r));
  return order;
}

TEST(SortStandingsTest, AnyStartOrderGivesTheOneOrder) {
  // 90 participants with many equal totals, so that every tie-break is exercised.
  std::vector<Totals> entries;
  for (int p = 1; p <= 90; ++p) entries.push_back({p, 60 + (p * 7) % 13, (p * 5) % 9});
  std::vector<Totals> expected = entries;
  // States the expected ranking on the numbers themselves, independent of the key texts; the
  // greater-than puts the higher participant number first when both totals are equal.
  std::sort(expected.begin(), expected.end(), [](const Totals& a, const Totals& b) {
    return std::tie(a.best, a.scored, a.participant) > std::tie(b.best, b.scored, b.participant);
  });
  std::vector<int> expectedOrder;
  for (const Totals& t : expected) expectedOrder.push_back(t.participant);

  std::vector<Totals> ascending(expected.rbegin(), expected.rend());
  std::vector<Totals> shuffled = entries;
  // The fixed seed keeps the shuffle repeatable, so a failure can be reproduced.
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1990));
  EXPECT_EQ(SortedParticipants(entries), expectedOrder) << "by participant number";
  EXPECT_EQ(SortedParticipants(expected), expectedOrder) << "already descending";
  EXPECT_EQ(SortedParticipants(ascending), expectedOrder) << "ascending";
  EXPECT_EQ(SortedParticipants(shuffled), expectedOrder) << "shuffled";
}

// Participants 9 and 4 get the keys " 1100 1060 109" and " 1100 1060 104", which differ only in
// the last digit, so 9 comes first.
TEST(SortStandingsTest, BestPossibleThenPointsScoredThenHigherNumber) {
  // 9 and 4 are equal on both totals; 2 has more best possible than 5 but fewer points scored.
  EXPECT_EQ(SortedParticipants({{1, 90, 10},
                                {2, 100, 40},
                                {3, 80, 70},
                                {4, 100, 60},
                                {5, 99, 80},
                                {6, 100, 50},
                                {7, 95, 0},
                                {8, 70, 5},
                                {9, 100, 60}}),
            (std::vector<int>{9, 4, 6, 2, 5, 7, 1, 3, 8}));
  // With one key the only gap is 1, which leaves no pair to compare, and the key stays in place.
  EXPECT_EQ(SortedParticipants({{1, 105, 0}}), std::vector<int>{1});
}

// Byte 0x80 must rank above "z" even where plain char is signed, and "A", which begins "AB", must
// land after it. Keys this short also take the path that moves the texts instead of rewriting them
// in place.
TEST(SortStandingsTest, ComparesKeysAsUnsignedBytesShorterFirst) {
  StandingsTable table;
  table.standingsKey[1] = "AB";
  table.standingsKey[2] = "\x80";
  table.standingsKey[3] = "A";
  table.standingsKey[4] = "z";
  SortStandings(table, 4);
  EXPECT_EQ(table.standingsKey[1], "\x80");
  EXPECT_EQ(table.standingsKey[2], "z");
  EXPECT_EQ(table.standingsKey[3], "AB");
  EXPECT_EQ(table.standingsKey[4], "A");
}

TEST(ParticipantAtPositionTest, ReadsTheLastThreeCharacters) {
  StandingsTable table;
  table.standingsKey[1] = " 1088 1045 107";
  table.standingsKey[2] = " 1105 1000 190";
  table.standingsKey[3] = " 1105 1014 101";
  EXPECT_EQ(ParticipantAtPosition(table, 1), 7);
  EXPECT_EQ(ParticipantAtPosition(table, 2), 90);
  EXPECT_EQ(ParticipantAtPosition(table, 3), 1);
}

// A number out of range makes the result false but is still written, and the positions after it
// are still filled: 100 gives 0, and 104 gives 4 in a pool of 3.
TEST(SetStandingsOrderFromKeysTest, EachPositionGetsTheParticipantItsKeyNames) {
  struct Case {
    const char* name;
    std::vector<const char*> keys;  // positions 1, 2, 3
    std::vector<int> order;
    bool allNamed;
  };
  const Case cases[] = {
      {"every key names a participant",
       {" 1105 1014 102", " 1100 1009 103", " 1090 1000 101"},
       {2, 3, 1},
       true},
      {"a key names participant 0",
       {" 1105 1014 102", " 1100 1009 100", " 1090 1000 101"},
       {2, 0, 1},
       false},
      {"a key names one beyond the pool",
       {" 1105 1014 104", " 1100 1009 103", " 1090 1000 101"},
       {4, 3, 1},
       false},
  };
  for (const Case& c : cases) {
    StandingsTable table;
    for (size_t k = 0; k < c.keys.size(); ++k) table.standingsKey[k + 1] = c.keys[k];
    table.standingsOrder[4] = 9;  // beyond the pool: left alone
    EXPECT_EQ(SetStandingsOrderFromKeys(table, 3), c.allNamed) << c.name;
    // Skips the unused entry 0 and widens the stored 16-bit numbers to int for the comparison.
    EXPECT_EQ(std::vector<int>(table.standingsOrder.begin() + 1, table.standingsOrder.begin() + 4),
              c.order)
        << c.name;
    EXPECT_EQ(table.standingsOrder[4], 9) << c.name;
  }
}

}  // namespace
}  // namespace scorvane
