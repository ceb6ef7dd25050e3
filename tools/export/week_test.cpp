/*
 * Checks how a stored week becomes standings, chances, winners, prizes, an HTML page and CSV text.
 * The usual path is that a pool builder writes a small pool into an in-memory file system,
 * StoreGames adds results to it, and LoadWeek reads the files back into a Week whose fields are
 * compared or handed to WeekPage, PicksCsv or StandingsCsv. A Week reflects the files at the time
 * of loading, so a test that stores more results or another tiebreaker loads again. The winner
 * rules are also tested directly through DecideWinners, on plain values. The last tests add
 * kickoff times or a common deadline together with a chosen current time, and check what must stay
 * hidden until a lock passes.
 */
#include "export/week.h"

#include <gtest/gtest.h>

#include <tuple>

#include "chances/chances_pool.h"
#include "export/week_files.h"
#include "support/pool_builder.h"
#include "support/refusal_of.h"
#include "support/stored_games.h"

namespace scorvane::exporting {
namespace {

using testing::GameResult;
using testing::StoreGames;
using Outcomes = std::vector<PickOutcome>;
constexpr PickOutcome kWon = PickOutcome::kWon;
constexpr PickOutcome kLost = PickOutcome::kLost;
// A tied game gives its pickers no points, whichever side they took, and the confidence counts as
// lost: ANN's 2 on game 2 is part of her 2 lost points.
constexpr PickOutcome kTie = PickOutcome::kLostInTie;
constexpr PickOutcome kOpen = PickOutcome::kOpen;

// Three games (teams 1-2, 3-4, 5-6) and four participants; picks as (team, confidence).
scorvane::testing::PoolBuilder ThreeGames() {
  scorvane::testing::PoolBuilder pool;
  pool.name = "WEEK";
  pool.teams = 6;
  pool.participants = 4;
  // The third name carries markup so that the page tests can tell an escaped name from a raw one.
  // Changing it means changing the escaped texts they search for.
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
    // A result names a team, not a game: team 1 settles game 1, and team 4 with true records game
    // 2 as a tie.
    StoreGames(files, "WEEK", {{1}, {4, true}});
  }
  // GoogleTest builds a new fixture for each test, so results that one test adds never reach
  // another.
  MemoryFileSystem files;
};

TEST_F(TwoGamesPlayed, StandingsByPointsWithChancesAndNeedsOverTheGameLeft) {
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  struct Row {
    int participant, place;
    bool shared;
    int moduleRank, scored, lost, best, behind, correct;
    // Counts the outcomes of the open games in which the participant finishes first, alone or
    // shared. ANN's 2 is one win alone (4 points against 3) and one shared with DEE (3 each).
    std::uint64_t first;
    FirstPlace standing;
    // One entry for each open game, in the order of openGames: 0 when either result will do,
    // otherwise the team that has to win. It is empty for a participant who can no longer finish
    // first.
    std::vector<int> needs;
  };
  // ANN is first in both outcomes, sharing it in one: not clinched. DEE needs team 6.
  std::vector<Row> expected = {{1, 1, false, 1, 3, 2, 4, 0, 1, 2, FirstPlace::kOpen, {0}},
                               {3, 2, false, 2, 1, 3, 3, 2, 1, 0, FirstPlace::kOut, {}},
                               {4, 3, true, 3, 0, 3, 3, 3, 0, 1, FirstPlace::kOpen, {6}},
                               {2, 3, true, 4, 0, 4, 2, 3, 0, 0, FirstPlace::kOut, {}}};
  // One open game gives two outcomes, since a tie is not counted unless withTies asks for it.
  EXPECT_EQ(week->chances.outcomes, 2u);
  EXPECT_EQ(week->openGames, std::vector<int>{3});
  // Stops the test on a wrong size, because the loop below indexes places by the expected rows.
  ASSERT_EQ(week->places.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const Place& place = week->places[i];
    const Row& row = expected[i];
    EXPECT_EQ(place.participant, row.participant) << "row " << i;
    // The numbers are compared as one vector so that a failure prints the whole row. Both sides
    // must list the fields in the same order.
    EXPECT_EQ((std::vector{place.place, place.moduleRank, place.pointsScored, place.pointsLost,
                           place.bestPossible, place.behindLeader, place.correctPicks}),
              (std::vector{row.place, row.moduleRank, row.scored, row.lost, row.best, row.behind,
                           row.correct}))
        << "row " << i;
    EXPECT_EQ(place.shared, row.shared) << "row " << i;
    EXPECT_EQ(place.firstOutcomes, row.first) << "row " << i;
    EXPECT_EQ(place.first, row.standing) << "row " << i;
    EXPECT_EQ(place.needs, row.needs) << "row " << i;
  }
  // ANN leads, but no winner is named while game 3 has no result.
  EXPECT_EQ(week->winners.rule, WinnerRule::kNotFinished);
}

TEST_F(TwoGamesPlayed, EveryPickWithItsOutcomeAndPointsResultByResult) {
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  // One line for each participant, one entry for each game. In game 2 BEA and ANN took team 3 and
  // the others team 4, yet all four have the tie outcome.
  std::vector<Outcomes> expected = {
      {kWon, kTie, kOpen}, {kLost, kTie, kOpen}, {kWon, kTie, kOpen}, {kLost, kTie, kOpen}};
  for (size_t p = 0; p < expected.size(); ++p) {
    Outcomes outcomes;
    for (const Pick& pick : week->picks[p]) outcomes.push_back(pick.outcome);
    EXPECT_EQ(outcomes, expected[p]) << "participant " << p + 1;
  }
  // Both indexes start at 0 while participant and game numbers start at 1, so this is DEE's pick
  // in game 3.
  EXPECT_EQ(week->picks[3][2].team, 6);
  EXPECT_EQ(week->picks[3][2].confidence, 3);
  // Running totals for each participant: 0 before any result, then one entry after each stored
  // result. ANN goes 0, 3, 3 because game 1 brings her 3 and the tied game 2 nothing.
  EXPECT_EQ(week->scoredAfter,
            (std::vector<std::vector<int>>{{0, 3, 3}, {0, 0, 0}, {0, 1, 1}, {0, 0, 0}}));
}

TEST_F(TwoGamesPlayed, TheTiebreakersWinnerStandsFirstAndAloneClinched) {
  // This adds to the two results the fixture stored. DEE gains 3 from team 6 and ANN nothing from
  // team 5, which also finishes the week.
  StoreGames(files, "WEEK", {{6}});  // ANN and DEE both end on 3 points
  struct Case {
    const char* name;
    TiebreakRule rule;
    int total;
    int winner, beaten;
  } cases[] = {
      {"closest: ANN's 44 is 1 off, DEE's 40 is 3", TiebreakRule::kClosest, 43, 1, 4},
      {"not over: ANN's 44 goes over", TiebreakRule::kNotOver, 43, 4, 1},
  };
  for (const Case& c : cases) {
    // Each pass replaces the tiebreaker file, so the week has to be loaded afresh. The guesses are
    // in participant order; BEA's 10 and the third's 20 play no part, as those two end below 3
    // points.
    files.Put(TiebreakFileName("WEEK"), TiebreakFileBytes({{44, 10, 20, 40}, c.total}));
    std::unique_ptr<Week> week = LoadWeek(files, "WEEK", {.rule = c.rule});
    EXPECT_EQ(week->winners.rule, WinnerRule::kTiebreaker) << c.name;
    EXPECT_EQ(week->winners.participants, std::vector<int>{c.winner}) << c.name;
    const Place& first = week->places[0];
    const Place& second = week->places[1];
    // Equal points do not make the place shared once the tiebreaker has separated the two: the
    // winner stands alone on 1 and the other moves to 2.
    EXPECT_EQ(std::tuple(first.participant, first.place, first.shared, first.first),
              std::tuple(c.winner, 1, false, FirstPlace::kClinched))
        << c.name;
    EXPECT_EQ(std::tuple(second.participant, second.place, second.shared, second.first),
              std::tuple(c.beaten, 2, false, FirstPlace::kOut))
        << c.name;
    // The module's order of equal keys stays: the higher participant number first.
    EXPECT_EQ(week->PlaceOf(4).moduleRank, 1) << c.name;
  }
}

TEST_F(TwoGamesPlayed, TiedOnPointsWaitForTheTotalWithNeitherClinched) {
  StoreGames(files, "WEEK", {{6}});
  // The guesses are in but the actual total is not, so there is nothing yet to measure them
  // against.
  files.Put(TiebreakFileName("WEEK"), TiebreakFileBytes({{44, 10, 20, 40}, std::nullopt}));
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  EXPECT_EQ(week->winners.rule, WinnerRule::kAwaitingTotal);
  // Every game has a result here, yet the week is not decided until the total arrives.
  EXPECT_FALSE(week->decided());
  for (int p : {1, 4}) {
    EXPECT_EQ(week->PlaceOf(p).first, FirstPlace::kAwaitingTotal) << p;
    EXPECT_EQ(week->PlaceOf(p).place, 1) << p;
    EXPECT_TRUE(week->PlaceOf(p).shared) << p;
  }
  std::string page = WeekPage(*week);
  // The page must not run ahead of the data either: neither label may appear while the total is
  // awaited.
  EXPECT_EQ(page.find(">clinched<"), std::string::npos);
  EXPECT_EQ(page.find(">won<"), std::string::npos);
}

TEST_F(TwoGamesPlayed, PrizesOfSharedPlacesAreSplit) {
  scorvane::testing::PoolBuilder pool = ThreeGames();
  // The prizes are read from the texts of the sheet, among lines that are not amounts, and are
  // kept in cents: $120 becomes 12000.
  pool.sheetTexts = {"WEEK 1", "$120", "$60", "$20", "GOOD LUCK", "!"};
  // A separate file system is needed because the fixture has already written its pool without
  // these texts.
  MemoryFileSystem priced;
  pool.WriteTo(priced);
  StoreGames(priced, "WEEK", {{1}, {4, true}});
  // Before the last game: the prizes are known, nobody has won one.
  std::unique_ptr<Week> week = LoadWeek(priced, "WEEK");
  ASSERT_TRUE(week->prizes.has_value());
  EXPECT_EQ(week->PlaceOf(1).prizeCents, 0);
  EXPECT_NE(WeekPage(*week).find("Prizes: $120 for first place, $60 for second place and $20 for "
                                 "third place. They go out once"),
            std::string::npos);
  // Team 5 wins: ANN 4, the third participant 3, BEA and DEE share third place on 0.
  StoreGames(priced, "WEEK", {{5}});
  week = LoadWeek(priced, "WEEK");
  std::vector<std::pair<int, std::int64_t>> won;
  for (const Place& place : week->places) won.emplace_back(place.participant, place.prizeCents);
  // Two participants on place 3 take up places 3 and 4. Only third place has a prize, $20, so each
  // gets half of it, 1000 cents. The order is that of the standings, where DEE comes before BEA on
  // equal points.
  EXPECT_EQ(won, (std::vector<std::pair<int, std::int64_t>>{
                     {1, 12000}, {3, 6000}, {4, 1000}, {2, 1000}}));
  EXPECT_NE(WeekPage(*week).find("Won: $120 to <strong>ANN</strong>, $60 to <strong>&lt;img "
                                 "src=x onerror=alert(1)&gt;</strong> and $10 each to "
                                 "<strong>DEE</strong> and <strong>BEA</strong>."),
            std::string::npos);
}

TEST(WeekTest, ClinchedBeforeTheLastGameIsSaidAboveTheStandings) {
  MemoryFileSystem files;
  ThreeGames().WriteTo(files);
  // ANN 5, BEA 1, the third 1, DEE 0: with game 3 left nobody reaches more than 3.
  StoreGames(files, "WEEK", {{1}, {3}});
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  // Clinched needs first place in every outcome without sharing. ANN's 5 is enough: BEA can reach
  // 1 + 2, the third 1 + 2 and DEE 0 + 3.
  EXPECT_EQ(week->PlaceOf(1).first, FirstPlace::kClinched);
  const std::string page = WeekPage(*week);
  EXPECT_NE(page.find("<strong>ANN</strong> has clinched first place: no one can catch up in the "
                      "1 game still to be played."),
            std::string::npos);
  EXPECT_EQ(page.find("No winner yet"), std::string::npos);
}

// The results list is numbered by game, whatever the order the results were entered in: game 3
// entered first, game 1 after it.
TEST(WeekTest, ResultsAreListedByGame) {
  MemoryFileSystem files;
  ThreeGames().WriteTo(files);
  // Team 6 stands for game 3 and team 1 for game 1; game 2 is left without a result.
  StoreGames(files, "WEEK", {{6}, {1}});
  const std::string page = WeekPage(*LoadWeek(files, "WEEK"));
  const size_t list = page.find("<ol class=\"results\">");
  ASSERT_NE(list, std::string::npos) << page;
  // Cuts out the results list alone, so that list items elsewhere on the page cannot satisfy the
  // checks below.
  const std::string items = page.substr(list, page.find("</ol>", list) - list);
  const size_t game1 = items.find("<li value=\"1\">");
  const size_t game3 = items.find("<li value=\"3\">");
  ASSERT_NE(game1, std::string::npos) << items;
  ASSERT_NE(game3, std::string::npos) << items;
  EXPECT_LT(game1, game3) << items;
  // A game without a result gets no item, so the numbering has a gap instead of closing up to 1
  // and 2.
  EXPECT_EQ(items.find("<li value=\"2\">"), std::string::npos) << items;
}

TEST_F(TwoGamesPlayed, PageShowsNamesAsTextOnly) {
  std::string page = WeekPage(*LoadWeek(files, "WEEK"));
  // Holds for the whole page, not just the standings: a name put out raw in any part of it would
  // fail here.
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("http"), std::string::npos);  // nothing to fetch
}

TEST(WeekTest, FreshPoolHasEveryPickOpenAndEveryoneSharingFirstPlace) {
  MemoryFileSystem files;
  ThreeGames().WriteTo(files);
  std::unique_ptr<Week> week = LoadWeek(files, "WEEK");
  // Three open games with two results each give 2 x 2 x 2 = 8 outcomes.
  EXPECT_EQ(week->chances.outcomes, 8u);
  std::vector<int> order;
  for (const Place& place : week->places) {
    order.push_back(place.participant);
    // Everybody can still win all three confidences, 3 + 2 + 1 = 6.
    EXPECT_EQ(place.bestPossible, 6);
    EXPECT_EQ(place.place, 1);
    EXPECT_TRUE(place.shared);
  }
  EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));  // the module's order of equal keys
  for (const auto& row : week->picks) {
    for (const Pick& pick : row) EXPECT_EQ(pick.outcome, kOpen);
  }
  EXPECT_EQ(week->winners.rule, WinnerRule::kNotFinished);
}

// With ties counted a participant can need a game tied. Three games, all picks on one side; after
// games 1 and 2 P, Q and R have 3 points each. Game 3: team 5 gives P 4, Q 3, R 5; team 6 gives
// Q 5; a tie leaves all three on 3, P among them: P is first only in the tie.
TEST(WeekTest, WithTiesANeededTieIsSaidOnThePage) {
  scorvane::testing::PoolBuilder builder;
  builder.name = "LEVEL";
  builder.teams = 6;
  builder.participants = 3;
  builder.participantNames = {"P", "Q", "R"};
  // Q and R differ only in game 3, where they put 2 points on opposite teams. Whichever team wins,
  // one of them reaches 5, and P, with only 1 point there, ends on 4 or 3.
  builder.picks = {{{1, 3}, {4, 2}, {5, 1}}, {{1, 3}, {4, 1}, {6, 2}}, {{1, 3}, {4, 1}, {5, 2}}};
  MemoryFileSystem files;
  builder.WriteTo(files);
  StoreGames(files, "LEVEL", {{1}, {3}});
  struct Case {
    bool withTies;
    std::uint64_t outcomes;
    FirstPlace p;
    // A game that has to end tied is marked by kTieNeeded in the place of a team number.
    std::vector<int> needs;
    const char* said;
  };
  // The same files are loaded under both settings, so only the withTies option changes P from out
  // to still open.
  const Case cases[] = {{false, 2, FirstPlace::kOut, {}, "(each won by either team)"},
                        {true, 3, FirstPlace::kOpen, {kTieNeeded}, "a tie in game 3"}};
  for (const Case& c : cases) {
    std::unique_ptr<Week> week = LoadWeek(files, "LEVEL", {.withTies = c.withTies});
    EXPECT_EQ(week->chances.outcomes, c.outcomes);
    const Place& p = week->PlaceOf(1);
    EXPECT_EQ(p.first, c.p) << c.withTies;
    EXPECT_EQ(p.needs, c.needs) << c.withTies;
    EXPECT_NE(WeekPage(*week).find(c.said), std::string::npos) << c.withTies;
  }
}

// Export works out the chances from the pool it loaded; the chances command from its own loading
// of the same files. Picks scrambled, and results stored out of game order (one a tie), so that a
// game or a participant taken for another shows.
TEST(WeekTest, ChancesAreTheEnginesOnTheSamePool) {
  scorvane::testing::PoolBuilder builder;
  builder.name = "MIXED";
  builder.teams = 28;
  builder.participants = 30;
  unsigned seed = 7;
  // A small generator with a fixed start value gives the same picks in every run, so a failure can
  // be repeated. The unsigned arithmetic wraps by definition, and the result lies from 0 to below
  // - 1.
  auto next = [&seed](unsigned below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int p = 0; p < builder.participants; ++p) {
    std::vector<int> confidences(14);
    for (int g = 0; g < 14; ++g) confidences[static_cast<size_t>(g)] = g + 1;
    // Shuffles by swapping from the end, which keeps each confidence from 1 to 14 exactly once for
    // every participant.
    for (size_t i = confidences.size() - 1; i > 0; --i)
      std::swap(confidences[i], confidences[next(static_cast<unsigned>(i + 1))]);
    std::vector<std::pair<int, int>> picks;
    for (int g = 0; g < 14; ++g) {
      // Game g, counted from 0, is played by teams 2g + 1 and 2g + 2; the generator picks one. For
      // g = 6 that is team 13 or 14.
      picks.emplace_back(2 * g + 1 + static_cast<int>(next(2)),
                         confidences[static_cast<size_t>(g)]);
    }
    builder.picks.push_back(picks);
  }
  MemoryFileSystem files;
  builder.WriteTo(files);
  // The teams belong to games 7, 2, 1 and 10, in that order, with game 1 tied.
  StoreGames(files, "MIXED", {{13}, {4}, {2, true}, {20}});

  std::unique_ptr<Week> week = LoadWeek(files, "MIXED");
  std::unique_ptr<chances::ChancesPool> pool = chances::LoadChancesPool(files, "MIXED");
  chances::ChancesResult engine = chances::ComputeChances(pool->input, chances::ChancesOptions{});
  // 4 of the 14 games have results, which leaves 10 open and 1024 outcomes. A wrong count here
  // would make the comparisons below meaningless.
  ASSERT_EQ(week->chances.outcomes, 1u << 10);
  ASSERT_EQ(engine.outcomes, week->chances.outcomes);
  for (size_t p = 0; p < engine.participants.size(); ++p) {
    const chances::ParticipantChances& expected = engine.participants[p];
    const chances::ParticipantChances& exported = week->chances.participants[p];
    EXPECT_EQ(exported.alone, expected.alone) << "participant " << p + 1;
    EXPECT_EQ(exported.shared, expected.shared) << "participant " << p + 1;
    EXPECT_EQ(std::pair(exported.bestPlace, exported.worstPlace),
              std::pair(expected.bestPlace, expected.worstPlace))
        << "participant " << p + 1;
  }
  // Places follow the standings while the engine's list follows participant numbers, so the two
  // are matched by number and not by position.
  for (const Place& place : week->places) {
    const chances::ParticipantChances& expected =
        engine.participants[static_cast<size_t>(place.participant - 1)];
    EXPECT_EQ(place.firstOutcomes, expected.first()) << "place " << place.place;
    EXPECT_EQ(place.first == FirstPlace::kOut, expected.eliminated()) << "place " << place.place;
    // The first entry of alone counts the outcomes with the participant alone in front. Only when
    // that is every outcome is first place clinched; a shared first is not enough.
    EXPECT_EQ(place.first == FirstPlace::kClinched, expected.alone[0] == engine.outcomes)
        << "place " << place.place;
  }
}

// The rules apply in turn, each only to those still level after the one before. With guesses 41,
// 47 and 30 for a total of 44, the first two are both 3 off and the third drops out, despite
// having the most correct picks; of the two left, 6 correct picks beat 4.
TEST(WinnersTest, MostPointsThenTheGuessThenCorrectPicksThenShared) {
  constexpr TiebreakRule kClosest = TiebreakRule::kClosest;
  constexpr TiebreakRule kNotOver = TiebreakRule::kNotOver;
  struct Case {
    const char* name;
    std::vector<int> scored, correct;
    bool finished;
    // Nothing here means a pool without a tiebreaker, which ends in a shared win. A tiebreaker
    // whose total is empty means the win is still awaiting that total.
    std::optional<Tiebreaker> tiebreaker;
    TiebreakRule tiebreakRule;
    WinnerRule rule;
    // Participant numbers, starting at 1, while scored, correct and the guesses are indexed from
    // 0. Empty as long as games are left.
    std::vector<int> winners;
  } cases[] = {
      {"games left", {5, 9}, {1, 2}, false, std::nullopt, kClosest, WinnerRule::kNotFinished, {}},
      {"most points",
       {5, 9, 7},
       {3, 2, 1},
       true,
       Tiebreaker{{50, 1, 50}, 50},
       kClosest,
       WinnerRule::kPoints,
       {2}},
      {"equal points, no tiebreaker",
       {9, 9, 7},
       {1, 2, 3},
       true,
       std::nullopt,
       kClosest,
       WinnerRule::kNoTiebreaker,
       {1, 2}},
      {"equal points, total not recorded",
       {9, 9, 7},
       {1, 2, 3},
       true,
       Tiebreaker{{40, 45, 44}, {}},
       kClosest,
       WinnerRule::kAwaitingTotal,
       {1, 2}},
      {"closest guess, under or over",
       {9, 7, 9, 9},
       {1, 1, 1, 1},
       true,
       Tiebreaker{{40, 44, 47, 42}, 44},
       kClosest,
       WinnerRule::kTiebreaker,
       {4}},
      {"the best guess of the others does not count",
       {9, 7, 9},
       {1, 1, 1},
       true,
       Tiebreaker{{40, 44, 49}, 44},
       kClosest,
       WinnerRule::kTiebreaker,
       {1}},
      {"not over: the closer guess went over",
       {9, 9},
       {1, 1},
       true,
       Tiebreaker{{45, 40}, 44},
       kNotOver,
       WinnerRule::kTiebreaker,
       {2}},
      {"not over, every guess over: the lowest",
       {9, 9},
       {1, 1},
       true,
       Tiebreaker{{50, 47}, 44},
       kNotOver,
       WinnerRule::kTiebreaker,
       {2}},
      {"equally close: the most correct picks",
       {9, 9, 9},
       {4, 6, 9},
       true,
       Tiebreaker{{41, 47, 30}, 44},
       kClosest,
       WinnerRule::kCorrectPicks,
       {2}},
      {"a blank guess loses to any guess, even one over",
       {9, 9},
       {2, 1},
       true,
       Tiebreaker{{std::nullopt, 999}, 44},
       kNotOver,
       WinnerRule::kTiebreaker,
       {2}},
      {"blank guesses alike: the most correct picks",
       {9, 9, 7},
       {1, 2, 3},
       true,
       Tiebreaker{{std::nullopt, std::nullopt, 44}, 44},
       kClosest,
       WinnerRule::kCorrectPicks,
       {2}},
      {"equally close and equally many correct picks",
       {9, 9, 9},
       {6, 6, 9},
       true,
       Tiebreaker{{41, 47, 30}, 44},
       kClosest,
       WinnerRule::kShared,
       {1, 2}},
  };
  for (const Case& c : cases) {
    Winners winners =
        DecideWinners({c.scored, c.correct}, c.finished, c.tiebreaker, c.tiebreakRule);
    EXPECT_EQ(winners.rule, c.rule) << c.name;
    EXPECT_EQ(winners.participants, c.winners) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::exporting

namespace scorvane::exporting {
namespace {

// Game 3 kicks off at 1,800,000,000 (2027-01-15T08:00Z), game 2 at 1,799,999,000; game 1 is played.
struct KickoffsAhead : ::testing::Test {
  void SetUp() override {
    ThreeGames().WriteTo(files);
    StoreGames(files, "WEEK", {{1}});
    // One entry for each game in game order, the first number being the kickoff in UTC seconds.
    // The results must agree with the cases below: game 1 is both played and the earliest to
    // start.
    files.Put(KickoffFileName("WEEK"),
              KickoffFileBytes({{1799990000, 0}, {1799999000, 0}, {1800000000, -300}}));
  }
  MemoryFileSystem files;
};

TEST_F(KickoffsAhead, PicksOfGamesNotStartedAreShownToNoOne) {
  struct Case {
    const char* name;
    // The current time is handed to LoadWeek, so the cases can stand exactly on either side of a
    // kickoff. A game counts as started from the very second of its kickoff.
    std::int64_t now;
    std::vector<bool> hidden;
  } cases[] = {
      {"before both kickoffs", 1799998999, {false, true, true}},
      {"at game 2's kickoff", 1799999000, {false, false, true}},
      {"after every kickoff", 1800000000, {false, false, false}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Week> week = LoadWeek(files, "WEEK", {.now = c.now});
    EXPECT_EQ(week->hidden, c.hidden) << c.name;
    // The games of the CSV's rows: each row's second field.
    std::vector<int> rowsOfGame(4, 0);
    const std::string csv = PicksCsv(*week);
    // Each line end that has text after it begins a data row. This passes over the header and
    // stops at the line end that closes the file.
    for (size_t at = csv.find("\r\n"); at != std::string::npos && at + 2 < csv.size();
         at = csv.find("\r\n", at + 2)) {
      size_t comma = csv.find(',', at);
      // The number is read from just after the row's first comma, and std::stoi stops at the next
      // one.
      ++rowsOfGame[static_cast<size_t>(std::stoi(csv.substr(comma + 1)))];
    }
    const std::string page = WeekPage(*week);
    for (int game = 1; game <= 3; ++game) {
      bool hidden = c.hidden[static_cast<size_t>(game - 1)];
      // A visible game has one row for each of the four participants; a hidden game has no rows at
      // all, not even blank ones.
      EXPECT_EQ(rowsOfGame[static_cast<size_t>(game)], hidden ? 0 : 4)
          << c.name << ", game " << game;
      for (const auto& picks : week->picks) {
        // A hidden pick is emptied in the Week itself, with team 0, so what is written from it has
        // no pick to give away.
        EXPECT_EQ(picks[static_cast<size_t>(game - 1)].team == 0, hidden) << c.name;
      }
    }
    // The needs of a contender in a hidden game would tell the picks.
    for (const Place& place : week->places) {
      for (size_t g = 0; g < place.needs.size(); ++g) {
        if (c.hidden[static_cast<size_t>(week->openGames[g] - 1)]) {
          EXPECT_EQ(place.needs[g], 0) << c.name;
        }
      }
    }
    // Who took which side of the last game comes with its kickoff.
    EXPECT_EQ(page.find("data-team=\"5\"") == std::string::npos, c.hidden[2]) << c.name;
  }
  // Without kickoffs nothing is hidden.
  files.Remove("WEEK.TIM", 0);
  // At time 0 any kickoff would still lie ahead, so only the missing file can explain that nothing
  // is hidden.
  EXPECT_EQ(LoadWeek(files, "WEEK", {.now = 0})->hidden, (std::vector<bool>{false, false, false}));
}

// Whatever is worked out over the picks of a game not locked could tell them: the chances to
// finish first (with who has clinched or is out, and the results needed) until the last game
// without a result locks, the tiebreaker's guesses until the last game does. The same for each
// game's own kickoff and for a week that locks as one at its deadline (the forms' locks, given
// over a pool without NAME.TIM).
TEST_F(KickoffsAhead, WhatWouldTellAHiddenPickWaitsForItsLock) {
  files.Put(TiebreakFileName("WEEK"), TiebreakFileBytes({{44, 10, 20, 40}, std::nullopt}));
  // All three games get the same time, which makes the week lock as one.
  const common::PickLocks deadline{.atDeadline = true,
                                   .times = Kickoffs(3, Kickoff{1799990000, 60})};
  struct Case {
    const char* name;
    std::optional<common::PickLocks> locks;  // nothing: the pool's NAME.TIM
    std::int64_t now;
    std::vector<bool> hidden;
    // When the chances will be shown, or nothing if they already are. With games 2 and 3 to come
    // it is game 3's kickoff, the later of the two.
    std::optional<std::int64_t> chancesFrom;
  } cases[] = {
      {"kickoffs: games 2 and 3 to come",
       std::nullopt,
       1799998999,
       {false, true, true},
       1800000000},
      {"kickoffs: game 3 to come", std::nullopt, 1799999000, {false, false, true}, 1800000000},
      {"kickoffs: every game started",
       std::nullopt,
       1800000000,
       {false, false, false},
       std::nullopt},
      {"deadline to come", deadline, 1799989999, {false, true, true}, 1799990000},
      {"deadline passed", deadline, 1799990000, {false, false, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Locks given here take precedence over the kickoff file that the fixture wrote: once the
    // deadline has passed, games 2 and 3 are shown although their kickoffs in the file are still
    // to come. Game 1, which has a result, is visible even before the deadline.
    std::unique_ptr<Week> week = LoadWeek(files, "WEEK", {.now = c.now, .locks = c.locks});
    EXPECT_EQ(week->hidden, c.hidden) << c.name;
    EXPECT_EQ(week->locks->atDeadline, c.locks.has_value()) << c.name;
    const bool chancesHidden = c.chancesFrom.has_value();
    // Stops the test on a mismatch, because the time is read from the optional just below.
    ASSERT_EQ(week->chancesShownFrom.has_value(), chancesHidden) << c.name;
    if (chancesHidden) {
      EXPECT_EQ(week->chancesShownFrom->utcSeconds, *c.chancesFrom) << c.name;
    }
    for (const Place& place : week->places) {
      // Applies to every participant alike, including those who lead or trail, since a single
      // status left standing could tell something about the hidden picks.
      EXPECT_EQ(place.first == FirstPlace::kNotShown, chancesHidden) << c.name;
      if (chancesHidden) {
        EXPECT_TRUE(place.needs.empty() && place.firstOutcomes == 0) << c.name;
      }
    }
    for (const std::optional<int>& guess : week->tiebreaker->guesses) {
      // The guesses depend on the last game alone. While game 3 is hidden each is blanked in the
      // Week, even when game 2 has already started.
      EXPECT_EQ(guess.has_value(), !c.hidden[2]) << c.name;
    }
    const std::string page = WeekPage(*week);
    EXPECT_EQ(page.find("Chance to finish first") == std::string::npos, chancesHidden) << c.name;
    EXPECT_EQ(page.find("Needs to win") == std::string::npos, chancesHidden) << c.name;
    EXPECT_EQ(page.find("<td>44</td>") == std::string::npos, c.hidden[2]) << c.name;
    // The page speaks of a deadline only for a week that locks as one; with separate kickoffs this
    // wording must not appear.
    EXPECT_EQ(page.find("shown from the deadline") != std::string::npos, c.locks && chancesHidden)
        << c.name;
    // ANN's row: the chance cells blank while hidden, the guess column left out with them.
    const std::string standings = StandingsCsv(*week);
    // ANN leads alone with 3 points after game 1, so her row begins with place 1. If no such row
    // existed, substr would throw and the test would fail.
    const std::string annRow = standings.substr(standings.find("\r\n1,,ANN,"));
    // The search starts at 2 to step over the line end that the cut-out text begins with.
    const std::string annCells = annRow.substr(0, annRow.find("\r\n", 2));
    // Five commas in a row enclose four empty cells, which are found only while the chances are
    // hidden.
    EXPECT_EQ(annCells.find(",,,,,1") != std::string::npos, chancesHidden) << c.name << annCells;
    EXPECT_EQ(standings.find("Tiebreaker guess") == std::string::npos, c.hidden[2]) << c.name;
  }
}

TEST_F(KickoffsAhead, LocksOfAnotherWeekAreRefused) {
  // Locks for two games cannot be matched to a pool of three, so loading must refuse them and not
  // guess which game lacks a time.
  const common::PickLocks twoGames{.atDeadline = true, .times = Kickoffs(2, Kickoff{0, 0})};
  std::optional<Refusal> refusal = scorvane::testing::RefusalOf(
      [&] { LoadWeek(files, "WEEK", {.shownAs = "WEEK in run", .locks = twoGames}); });
  ASSERT_TRUE(refusal);
  // The message names the week by shownAs, not by the pool's own name, and gives both counts.
  EXPECT_EQ(refusal->Reason(), "WEEK in run: the week's forms have 2 games and the pool 3");
}

}  // namespace
}  // namespace scorvane::exporting
