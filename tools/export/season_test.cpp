/*
 * Checks the season standings from hand-made weeks through to the rows, the CSV, the page and the
 * warnings. MakeWeek fills in just the outcome of a week, without playing any games, and
 * MakeWeekAsGiven and AddPrizes build on it. Most season tests then call BuildSeason and compare
 * rows in their final order, so a change to the ranking shows up here as well as one to the
 * totals. A Season keeps pointers to its weeks, which is why the tests hold each week in a
 * unique_ptr for as long as the season is used.
 */
#include "export/season.h"

#include <gtest/gtest.h>

#include "base/refusal.h"
#include "common/pool_text.h"
#include "export/season_files.h"
#include "export/week_files.h"

namespace scorvane::exporting {
namespace {

// A week made directly from its outcome: names with their points scored, the winners (from 1), and
// whether it is finished.
std::unique_ptr<Week> MakeWeek(const std::vector<std::pair<std::string, int>>& scores,
                               std::vector<int> winners, bool finished) {
  // Participants are numbered from 1, so score i goes to slot i + 1 of both the names and the
  // points, and slot 0 stays unset.
  auto week = std::make_unique<Week>();
  week->pool.poolName = "W";
  week->pool.poolTitle = "POOL";
  week->pool.participantCount = static_cast<std::int16_t>(scores.size());
  week->gameCount = 14;
  week->pool.gamesPlayed = finished ? 14 : 9;
  for (size_t i = 0; i < scores.size(); ++i) {
    week->pool.participantName[i + 1] = scores[i].first;
    week->standings.pointsScored[i + 1] = static_cast<std::int16_t>(scores[i].second);
  }
  // Without given names the week shows the names its pool holds, which is the case of a week set
  // up before the names file.
  week->names = common::ShownNames(week->pool, std::nullopt);
  week->winners.participants = std::move(winners);
  week->winners.rule = finished ? WinnerRule::kPoints : WinnerRule::kNotFinished;
  return week;
}

// The week as set-up makes it from names as given: the module's files hold each name's closest
// spelling, and the week shows it as given.
std::unique_ptr<Week> MakeWeekAsGiven(const std::vector<std::pair<std::string, int>>& scores,
                                      std::vector<int> winners, bool finished) {
  // The same name goes two ways: converted and cut to the module's width into the pool, and
  // untouched into the given names. The season matches on the first and shows the second.
  std::vector<std::pair<std::string, int>> stored;
  GivenNames given;
  for (const auto& [name, points] : scores) {
    stored.emplace_back(common::ToModuleName(name, common::kModuleParticipantNameWidth).bytes,
                        points);
    given.participants.push_back(name);
  }
  std::unique_ptr<Week> week = MakeWeek(stored, std::move(winners), finished);
  // MakeWeek has set the names from the pool alone, so they are made again, now with the given
  // ones.
  week->names = common::ShownNames(week->pool, given);
  return week;
}

// The week with prizes in a currency, won as given (cents per participant, from 1).
void AddPrizes(Week& week, const std::string& sign, const std::vector<std::int64_t>& won) {
  // BuildSeason takes the currency from `prizes` but adds up the winnings from `places`. The cents
  // here are therefore independent of `won`, and an empty `won` still gives the week a currency.
  week.prizes = Prizes{{sign, true, false, '.'}, {10000, 5000, 0}};
  for (size_t i = 0; i < won.size(); ++i) {
    Place place;
    place.participant = static_cast<int>(i + 1);
    place.prizeCents = won[i];
    week.places.push_back(place);
  }
}

struct ThreeWeeks : ::testing::Test {
  // Week 3 is still in play. Cy misses week 2, Dee weeks 1 and 3; week 2 is shared by Bob and Dee.
  std::unique_ptr<Week> one = MakeWeek({{"Ann", 10}, {"BOB  SMITH", 8}, {"Cy", 5}}, {1}, true);
  std::unique_ptr<Week> two = MakeWeek({{"ann", 4}, {"Bob Smith", 9}, {"Dee", 9}}, {2, 3}, true);
  std::unique_ptr<Week> three = MakeWeek({{" ANN ", 3}, {"bob smith", 2}, {"Cy", 6}}, {}, false);
  // Members are initialised in the order they are declared, so this list must stay below the three
  // weeks whose pointers it takes.
  std::vector<const Week*> weeks = {one.get(), two.get(), three.get()};
};

struct Expected {
  std::string name;
  int place, total, played, won;
  std::vector<std::optional<int>> points;
  std::vector<bool> dropped;
};

// ASSERT_EQ leaves only this function, so that the loop can't read past the rows when their number
// is wrong; the calling test goes on after it.
void ExpectRows(const Season& season, const std::vector<Expected>& expected) {
  ASSERT_EQ(season.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const SeasonRow& row = season.rows[i];
    const Expected& e = expected[i];
    EXPECT_EQ(row.name, e.name) << "row " << i;
    // Compared as one vector, so that a failure prints place, total, weeks played and weeks won
    // together.
    EXPECT_EQ((std::vector{row.place, row.total, row.weeksPlayed, row.weeksWon}),
              (std::vector{e.place, e.total, e.played, e.won}))
        << e.name;
    EXPECT_EQ(row.points, e.points) << e.name;
    EXPECT_EQ(row.dropped, e.dropped) << e.name;
  }
}

TEST_F(ThreeWeeks, NamesMatchAcrossWeeksAndTotalsCountTheWeekInPlay) {
  Season season = BuildSeason(weeks, 0);
  // The names differ in case and blanks from week to week, yet "BOB  SMITH", "Bob Smith" and "bob
  // smith" share the key "bob smith" and make one row of 8 + 9 + 2 = 19. The row shows the
  // spelling of the first week that has it.
  ExpectRows(season, {{"BOB  SMITH", 1, 19, 3, 1, {8, 9, 2}, {false, false, false}},
                      {"Ann", 2, 17, 3, 1, {10, 4, 3}, {false, false, false}},
                      {"Cy", 3, 11, 2, 0, {5, {}, 6}, {false, false, false}},
                      {"Dee", 4, 9, 1, 1, {{}, 9, {}}, {false, false, false}}});
  // A week missed is an empty cell of the spreadsheet's number column, no sign.
  EXPECT_NE(SeasonCsv(season).find("\r\n3,Cy,5,,6,11,2,0,"), std::string::npos)
      << SeasonCsv(season);
}

TEST_F(ThreeWeeks, DroppedWeeksAreTheWorstFinishedOnesAMissedWeekFirst) {
  Season season = BuildSeason(weeks, 1);
  // Ann loses the 4 of week 2, not her lower 3 of week 3, which is still in play: 10 + 3 = 13.
  // Cy's missed week counts 0 and goes first, leaving 5 + 6 = 11, level with Bob's 9 + 2. Bob is
  // listed first for his one week won, and Dee comes fourth because three totals are higher.
  ExpectRows(season, {{"Ann", 1, 13, 3, 1, {10, 4, 3}, {false, true, false}},
                      {"BOB  SMITH", 2, 11, 3, 1, {8, 9, 2}, {true, false, false}},
                      {"Cy", 2, 11, 2, 0, {5, {}, 6}, {false, true, false}},
                      {"Dee", 4, 9, 1, 1, {{}, 9, {}}, {true, false, false}}});
  std::string page = SeasonPage(season);
  EXPECT_NE(page.find("<td class=\"dropped\" data-dropped=\"yes\"><s>4</s></td>"),
            std::string::npos);
  EXPECT_NE(SeasonCsv(season).find("1,Ann,10,4,3,13,3,1,Week 2\r\n"), std::string::npos)
      << SeasonCsv(season);
  // More weeks to drop than finished weeks: only the week in play is left.
  ExpectRows(BuildSeason(weeks, 5), {{"Cy", 1, 6, 2, 0, {5, {}, 6}, {true, true, false}},
                                     {"Ann", 2, 3, 3, 1, {10, 4, 3}, {true, true, false}},
                                     {"BOB  SMITH", 3, 2, 3, 1, {8, 9, 2}, {true, true, false}},
                                     {"Dee", 4, 0, 1, 1, {{}, 9, {}}, {true, true, false}}});
  // Two dropped weeks share one cell, and the comma between them makes the CSV writer quote it.
  EXPECT_NE(SeasonCsv(BuildSeason(weeks, 5)).find("2,Ann,10,4,3,3,3,1,\"Week 1, Week 2\"\r\n"),
            std::string::npos);
}

TEST_F(ThreeWeeks, WinningsAddUpTheWeeksPrizesInOneCurrency) {
  AddPrizes(*one, "$", {10000, 5000, 0});
  // Bob and Dee share week 2, and each gets half of the first two prizes: (10000 + 5000) / 2 =
  // 7500. With his 5000 from week 1 Bob reaches 12500.
  AddPrizes(*two, "$", {0, 7500, 7500});
  Season season = BuildSeason(weeks, 0);
  ASSERT_TRUE(season.money.has_value());
  std::vector<std::pair<std::string, std::int64_t>> winnings;
  for (const SeasonRow& row : season.rows) winnings.emplace_back(row.name, row.winningsCents);
  EXPECT_EQ(winnings, (std::vector<std::pair<std::string, std::int64_t>>{
                          {"BOB  SMITH", 12500}, {"Ann", 10000}, {"Cy", 0}, {"Dee", 7500}}));
  // The empty field before 125 is the dropped weeks column, as this season drops none.
  EXPECT_NE(
      SeasonCsv(season).find("Dropped weeks,Winnings ($)\r\n1,BOB  SMITH,8,9,2,19,3,1,,125\r\n"),
      std::string::npos);

  // No one has won anything in week 3, but its currency alone is enough to leave the season
  // without a common one.
  AddPrizes(*three, "\u20ac", {});
  EXPECT_FALSE(BuildSeason(weeks, 0).money.has_value()) << "two currencies are not added up";
}

TEST(SeasonTest, NameKeysIgnoreCaseAndRepeatedBlanks) {
  // The accented capitals are single bytes of code page 437, whose small forms lie elsewhere in
  // the page: 0x90 becomes 0x82 and 0x9a becomes 0x81. An ordinary ASCII lower-casing would leave
  // them as they are.
  struct Case {
    const char* name;
    std::string cp437, key;
  } cases[] = {
      {"blanks", "  Bob   Smith ", "bob smith"},
      {"capitals", "ANN", "ann"},
      {"code page capitals", "\x90MILE M\x9aLLER", "\x82mile m\x81ller"},
      {"digits and signs kept", "Team #2", "team #2"},
  };
  for (const Case& c : cases) EXPECT_EQ(SeasonNameKey(c.cp437), c.key) << c.name;

  // Two of one name in a week are two participants, matched in order in the next week.
  auto first = MakeWeek({{"Eve", 3}, {"EVE", 5}}, {2}, true);
  auto second = MakeWeek({{"eve", 7}, {"Eve", 1}}, {1}, true);
  Season season = BuildSeason({first.get(), second.get()}, 0);
  ASSERT_EQ(season.rows.size(), 2u);
  // Only the order within the week tells the two apart, not the case of their letters: the first
  // of each week make 3 + 7 = 10, the second 5 + 1 = 6.
  EXPECT_EQ(season.rows[0].points, (std::vector<std::optional<int>>{3, 7}));
  EXPECT_EQ(season.rows[1].points, (std::vector<std::optional<int>>{5, 1}));
}

TEST(SeasonTest, SpellingsThatDifferOnlyByAccentsAreToldAndJoinedOnRequest) {
  auto first = MakeWeek({{"Jose Nunez", 5}, {"Ann", 3}}, {1}, true);
  // The literal is split before "ez" because a hex escape takes in all the hex digits that follow,
  // and the "e" would become part of \xa4.
  auto second = MakeWeek({{"Jos\x82 N\xa3\xa4"
                           "ez",
                           7},
                          {"ANN", 4}},
                         {1}, true);
  const std::vector<const Week*> weeks = {first.get(), second.get()};
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& warning) { warnings.push_back(warning); };
  // Three rows: Ann and ANN are one by their key, while the accents keep the other two names
  // apart. The suggested --same puts the accented spelling first although the plain one comes in
  // the earlier week.
  EXPECT_EQ(BuildSeason(weeks, 0, {}, warn).rows.size(), 3u);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "\"Jose Nunez\" (week 1) and \"Jos\u00e9 N\u00fa\u00f1ez\" (week 2) "
                          "differ only by accents, so they count as different participants; "
                          "--same \"Jos\u00e9 N\u00fa\u00f1ez=Jose Nunez\" makes them one"});

  warnings.clear();
  // The second spelling is given in small letters to show that --same compares name keys, not
  // exact texts. Once joined, the two count as one spelling and the warning goes away.
  Season joined = BuildSeason(weeks, 0, {{"Jos\u00e9 N\u00fa\u00f1ez", "jose nunez"}}, warn);
  ASSERT_EQ(joined.rows.size(), 2u);
  EXPECT_EQ(joined.rows[0].name, "Jos\u00e9 N\u00fa\u00f1ez");
  EXPECT_EQ(joined.rows[0].points, (std::vector<std::optional<int>>{5, 7}));
  EXPECT_EQ(warnings, std::vector<std::string>{});

  struct Case {
    const char* name;
    SameParticipant same;
    std::string refusal;
  } cases[] = {
      {"a name no week has",
       {"Jose Nunez", "Joe Nunez"},
       "--same \"Jose Nunez=Joe Nunez\": no week has a participant named Joe Nunez"},
      {"two participants of one week",
       {"Ann", "Jose Nunez"},
       "--same \"Ann=Jose Nunez\": week 1 has both, so they are two participants"},
  };
  for (const Case& c : cases) {
    try {
      // Refused while the joined names are worked out, before any row is made; reaching the next
      // line means that the pair was accepted.
      BuildSeason(weeks, 0, {c.same});
      ADD_FAILURE() << c.name << ": not refused";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.Reason(), c.refusal) << c.name;
    }
  }
}

// Weeks match by the module's spelling of a name, so that a week set up before the names file
// (the module's names alone) and the weeks after it count one participant; the season shows the
// name as given. --same takes the names as given too.
TEST(SeasonTest, NamesAsGivenMatchTheModulesSpellingOfEarlierWeeks) {
  // These are the forms the module keeps of the names below: the ø written as a plain o, and the
  // long name cut to 21 characters.
  auto before = MakeWeek({{"Kim Sorensen", 5}, {"Maximiliane Oberhause", 3}}, {1}, true);
  auto after = MakeWeekAsGiven(
      {{"Kim Sørensen", 7}, {"Maximiliane Oberhausen-Weiß", 4}, {"Łucja Wiśniewska", 2}}, {1},
      true);
  const std::vector<const Week*> weeks = {before.get(), after.get()};
  std::vector<std::string> warnings;
  Season season =
      BuildSeason(weeks, 0, {}, [&](const std::string& warning) { warnings.push_back(warning); });
  // Week 1 has just the module's spelling, so the rows start with that and change to the given
  // name when week 2 brings it. Kim's points add up across both, 5 + 7 = 12.
  ExpectRows(season, {{"Kim Sørensen", 1, 12, 2, 2, {5, 7}, {false, false}},
                      {"Maximiliane Oberhausen-Weiß", 2, 7, 2, 0, {3, 4}, {false, false}},
                      {"Łucja Wiśniewska", 3, 2, 1, 0, {std::nullopt, 2}, {false, false}}});
  EXPECT_EQ(warnings, std::vector<std::string>{});

  // Lucy and Łucja differ in more than accents, so only --same can join them. The joined total of
  // 2 + 6 = 8 then passes Maximiliane's 7, which moves the row up to second.
  auto third = MakeWeek({{"Lucy Wisniewska", 6}}, {1}, true);
  Season joined = BuildSeason({before.get(), after.get(), third.get()}, 0,
                              {{"Łucja Wiśniewska", "Lucy Wisniewska"}});
  ASSERT_EQ(joined.rows.size(), 3u);
  EXPECT_EQ(joined.rows[1].name, "Łucja Wiśniewska");
  EXPECT_EQ(joined.rows[1].points, (std::vector<std::optional<int>>{std::nullopt, 2, 6}));
}

TEST(SeasonTest, WeeksNumberedOutOfTheOrderGivenAreTold) {
  auto two = MakeWeek({{"Ann", 1}}, {1}, true);
  two->pool.poolTitle = "OFFICE POOL, WEEK 2";
  auto one = MakeWeek({{"Ann", 1}}, {1}, true);
  // The title stays "POOL", which holds no week number, so the number is looked for in the
  // subtitle, where the blank and the # before the digit are skipped.
  one->pool.sheetSubtitle = "Week #1 - picks close at noon";
  auto unnumbered = MakeWeek({{"Ann", 1}}, {1}, true);
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& warning) { warnings.push_back(warning); };
  // A week without a number is passed over: 1 is compared with 2 directly, and the order holds.
  BuildSeason({one.get(), unnumbered.get(), two.get()}, 0, {}, warn);
  EXPECT_EQ(warnings, std::vector<std::string>{});
  // Turned round, 1 follows 2 and the warning comes. It lists each week by its position in the
  // order given, the unnumbered one too.
  BuildSeason({two.get(), unnumbered.get(), one.get()}, 0, {}, warn);
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "the pools' titles number the weeks out of the order given (1: week 2, "
                          "2: no number, 3: week 1); the season counts them in the order given, "
                          "so give the pools in week order"});
}

}  // namespace
}  // namespace scorvane::exporting
