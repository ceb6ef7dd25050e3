#include "export/week.h"

#include <gtest/gtest.h>

#include "export/stored_pool.h"
#include "export/week_files.h"
#include "support/pool_builder.h"

namespace scorvane::exporting {
namespace {

using testing::GameResult;
using testing::StoreGames;
using Outcomes = std::vector<PickOutcome>;
constexpr PickOutcome kWon = PickOutcome::kWon;
constexpr PickOutcome kLost = PickOutcome::kLost;
constexpr PickOutcome kTie = PickOutcome::kLostInTie;
constexpr PickOutcome kOpen = PickOutcome::kOpen;

// Three games (teams 1-2, 3-4, 5-6) and four participants; picks as (team, confidence).
scorvane::testing::PoolBuilder ThreeGames() {
  scorvane::testing::PoolBuilder pool;
  pool.name = "WEEK";
  pool.teams = 6;
  pool.participants = 4;
  pool.participantNames = {"ANN", "BEA", "<img src=x onerror=alert(1)>", "DEE"};
  pool.picks = {{{1, 3}, {3, 2}, {5, 1}},
                {{2, 3}, {3, 1}, {6, 2}},
                {{1, 1}, {4, 3}, {5, 2}},
                {{2, 1}, {4, 2}, {6, 3}}};
  return pool;
}

// Game 1 won by team 1, game 2 tied, game 3 open. Totals (scored, lost, best): ANN 3/2/4,
// BEA 0/4/2, the third 1/3/3, DEE 0/3/3. Game 3 to team 5 leaves ANN alone in front; to team 6,
// ANN and DEE share first on 3.
struct TwoGamesPlayed : ::testing::Test {
  void SetUp() override {
    ThreeGames().WriteTo(files);
    StoreGames(files, "WEEK", {{1}, {4, true}});
  }
  MemoryFileSystem files;
};

TEST_F(TwoGamesPlayed, StandingsInTheModuleOrderWithChancesOverTheGameLeft) {
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  struct Row {
    int participant, scored, lost, best;
    std::uint64_t first;
    bool clinched, out;
  };
  std::vector<Row> expected = {{1, 3, 2, 4, 2, true, false},
                               {3, 1, 3, 3, 0, false, true},
                               {4, 0, 3, 3, 1, false, false},
                               {2, 0, 4, 2, 0, false, true}};
  EXPECT_EQ(week->chances.outcomes, 2u);
  ASSERT_EQ(week->places.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Place& place = week->places[i];
    const Row& row = expected[i];
    EXPECT_EQ(place.place, static_cast<int>(i + 1));
    EXPECT_EQ(place.participant, row.participant) << "place " << i + 1;
    EXPECT_EQ((std::vector{place.pointsScored, place.pointsLost, place.bestPossible}),
              (std::vector{row.scored, row.lost, row.best}))
        << "place " << i + 1;
    EXPECT_EQ(place.firstOutcomes, row.first) << "place " << i + 1;
    EXPECT_EQ(std::pair(place.clinched, place.out), std::pair(row.clinched, row.out))
        << "place " << i + 1;
  }
  EXPECT_EQ(week->winners.rule, WinnerRule::kNotFinished);
}

TEST_F(TwoGamesPlayed, EveryPickWithItsOutcomeAndPointsResultByResult) {
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  std::vector<Outcomes> expected = {
      {kWon, kTie, kOpen}, {kLost, kTie, kOpen}, {kWon, kTie, kOpen}, {kLost, kTie, kOpen}};
  for (size_t p = 0; p < expected.size(); ++p) {
    Outcomes outcomes;
    for (const Pick& pick : week->picks[p]) outcomes.push_back(pick.outcome);
    EXPECT_EQ(outcomes, expected[p]) << "participant " << p + 1;
  }
  EXPECT_EQ(week->picks[3][2].team, 6);
  EXPECT_EQ(week->picks[3][2].confidence, 3);
  EXPECT_EQ(week->scoredAfter,
            (std::vector<std::vector<int>>{{0, 3, 3}, {0, 0, 0}, {0, 1, 1}, {0, 0, 0}}));
}

TEST_F(TwoGamesPlayed, TiebreakerNamesTheWinnerAndLeavesTheOrderAlone) {
  StoreGames(files, "WEEK", {{6}});  // ANN and DEE both end on 3 points
  tiebreak::StoreTiebreaker(files, "WEEK", {{44, 10, 20, 40}, 45});
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  EXPECT_TRUE(week->finished());
  EXPECT_EQ(week->chances.outcomes, 1u);
  EXPECT_EQ(week->places[0].participant, 4);  // equal keys: the higher number first
  EXPECT_TRUE(week->places[0].clinched && week->places[1].clinched);
  EXPECT_EQ(week->winners.rule, WinnerRule::kTiebreaker);
  EXPECT_EQ(week->winners.participants, std::vector<int>{1});
  EXPECT_EQ(week->winners.tiedOnPoints, (std::vector<int>{1, 4}));
  EXPECT_NE(WeekPage(*week).find("Winner: <strong>ANN</strong>. <strong>ANN</strong> and "
                                 "<strong>DEE</strong> finished equal on 3 points scored"),
            std::string::npos);
}

TEST_F(TwoGamesPlayed, PageShowsNamesAsTextOnly) {
  std::string page = WeekPage(*LoadWeek(files, "WEEK"));
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos);  // nothing to fetch
}

TEST(WeekTest, FreshPoolHasEveryPickOpenAndTheModuleOrderOfEqualKeys) {
  MemoryFileSystem files;
  ThreeGames().WriteTo(files);
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  EXPECT_EQ(week->chances.outcomes, 8u);
  std::vector<int> order;
  for (const Place& place : week->places) {
    order.push_back(place.participant);
    EXPECT_EQ(place.bestPossible, 6);
  }
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));
  for (const auto& row : week->picks) {
    for (const Pick& pick : row) EXPECT_EQ(pick.outcome, kOpen);
  }
  EXPECT_EQ(week->winners.rule, WinnerRule::kNotFinished);
}

TEST(WinnersTest, MostPointsThenClosestGuessThenShared) {
  using tiebreak::Tiebreaker;
  struct Case {
    const char* name;
    std::vector<int> scored;
    bool finished;
    std::optional<Tiebreaker> tiebreaker;
    WinnerRule rule;
    std::vector<int> winners;
  } cases[] = {
      {"games left", {5, 9}, false, std::nullopt, WinnerRule::kNotFinished, {}},
      {"most points", {5, 9, 7}, true, Tiebreaker{{50, 1, 50}, 50}, WinnerRule::kPoints, {2}},
      {"equal points, no tiebreaker",
       {9, 9, 7},
       true,
       std::nullopt,
       WinnerRule::kSharedNoTiebreaker,
       {1, 2}},
      {"equal points, total not recorded",
       {9, 9, 7},
       true,
       Tiebreaker{{40, 45, 44}, {}},
       WinnerRule::kSharedNoTiebreaker,
       {1, 2}},
      {"closest guess, under or over",
       {9, 7, 9, 9},
       true,
       Tiebreaker{{40, 44, 47, 42}, 44},
       WinnerRule::kTiebreaker,
       {4}},
      {"the best guess of the others does not count",
       {9, 7, 9},
       true,
       Tiebreaker{{40, 44, 49}, 44},
       WinnerRule::kTiebreaker,
       {1}},
      {"equally close",
       {9, 9, 9},
       true,
       Tiebreaker{{41, 47, 30}, 44},
       WinnerRule::kSharedTiebreaker,
       {1, 2}},
  };
  for (const Case& c : cases) {
    Winners winners = DecideWinners(c.scored, c.finished, c.tiebreaker);
    EXPECT_EQ(winners.rule, c.rule) << c.name;
    EXPECT_EQ(winners.participants, c.winners) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::exporting
