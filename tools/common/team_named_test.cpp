/*
 * Checks how a text the operator types is turned into a team or a game of a pool, and what the
 * messages say when it fits several or none. Two small pools are built in memory, and each test
 * runs a table of texts against one of them. The lookups also go to AmbiguityText or
 * SuggestionText, whose wording is compared in full. The expected numbers hang on the order of the
 * team arrays: game g is played by teams 2g - 1 and 2g, so moving a name changes them.
 */
#include "common/team_named.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

// Four games. "Lions" is team 3's name and team 4's short name, "Gull" team 5's name and team 1's
// short name; game 4's teams are named "2" and "7".
PoolData SmallPool() {
  PoolData pool;
  const char* teams[][2] = {
      {"Harbor Gulls", "GULL"}, {"Lakeside Otters", "OTTR"}, {"Lions", "LION"}, {"Tigers", "Lions"},
      {"Gull", "HGUL"},         {"Pinecrest Elks", "ELKS"},  {"2", "TWO"},      {"7", "SEVN"}};
  // Teams count from 1 and the array from 0: team 1 takes teams[0], and team 8 takes teams[7].
  for (size_t t = 1; t <= 8; ++t) {
    pool.teamName[t] = teams[t - 1][0];
    pool.teamShortName[t] = teams[t - 1][1];
  }
  pool.teamCount = 8;
  return pool;
}

// A number and a name weigh the same: "7" in game 4 is team 7's number and team 8's name, so it is
// ambiguous. A leading # leaves only the number, which is how the operator settles such a case.
TEST(TeamNamedTest, ByNumberNameOrShortName) {
  struct Case {
    const char* name;
    std::string text;
    // 0 looks in the whole pool, another value in that game.
    int game;
    // 0 when no single team is found, so also when the text is ambiguous.
    int team;
    bool ambiguous;
    // Teams outside the game that the text names. They are found by name, not by number: "2" in
    // game 1 gives team 2 and lists team 7, which is named "2", while "3" in game 1 lists nothing.
    std::vector<int> elsewhere;
  } cases[] = {
      {"number", "2", 1, 2, false, {7}},
      {"name in any case", "harbor GULLS", 0, 1, false, {}},
      {"short name", "ottr", 0, 2, false, {}},
      {"number with a leading zero", "02", 1, 2, false, {}},
      {"number of another game", "3", 1, 0, false, {}},
      {"number beyond the teams", "9", 0, 0, false, {}},
      {"part of a name of another game", "Pinecrest", 1, 0, false, {6}},
      {"short name of another game", "ELKS", 1, 0, false, {6}},
      {"two teams of the game", "lions", 2, 0, true, {}},
      {"two teams of the pool", "Lions", 0, 0, true, {}},
      {"the game's team, another game's name", "gull", 1, 1, false, {5}},
      {"one team's number, the other's name", "7", 4, 0, true, {}},
      {"a number and a name in the pool", "2", 0, 0, true, {}},
      {"marked: the number", "#7", 4, 7, false, {}},
      {"marked, the team named so", "#8", 4, 8, false, {}},
      {"marked, of another game", "#7", 1, 0, false, {}},
      {"no team", "Bears", 0, 0, false, {}},
      {"blank", "", 0, 0, false, {}},
  };
  const PoolData pool = SmallPool();
  // EXPECT goes on after a failure, so one run reports every wrong row, told apart by its name.
  for (const Case& c : cases) {
    TeamLookup lookup = TeamNamed(pool, c.text, c.game);
    EXPECT_EQ(lookup.team, c.team) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
    EXPECT_EQ(lookup.elsewhere, c.elsewhere) << c.name;
  }
  // The message keeps the text as typed and offers the marked number of each candidate, the form
  // that can't be ambiguous.
  EXPECT_EQ(AmbiguityText(pool, "lions", TeamNamed(pool, "lions", 2)),
            "\"lions\" could be team 3 (Lions) or team 4 (Tigers); write #3 for team 3 or #4 for "
            "team 4");
  EXPECT_EQ(AmbiguityText(pool, "7", TeamNamed(pool, "7", 4)),
            "\"7\" could be team 7 (2) or team 8 (7); write #7 for team 7 or #8 for team 8");
}

// A team stands for its game, so "Lions" is no conflict although it fits teams 3 and 4: both play
// game 2. "GULL" fits team 1 of game 1 and team 5 of game 3, which is ambiguous. Plain digits
// beyond the last game find nothing, even though "7" is the name of team 8.
TEST(TeamNamedTest, GamesByNumberOrByATeam) {
  struct Case {
    const char* name;
    std::string text;
    int game;
    bool ambiguous;
  } cases[] = {
      {"number", "3", 3, false},
      {"number beyond the games", "5", 0, false},
      {"zero", "0", 0, false},
      {"a team", "pinecrest elks", 3, false},
      {"both teams of one game", "Lions", 2, false},
      {"teams of two games", "GULL", 0, true},
      {"a game's number, another game's team", "2", 0, true},
      {"marked: the number", "#2", 2, false},
      {"beyond the games, so the name does not count", "7", 0, false},
      {"no team", "Bears", 0, false},
  };
  const PoolData pool = SmallPool();
  for (const Case& c : cases) {
    GameLookup lookup = GameNamed(pool, c.text);
    EXPECT_EQ(lookup.game, c.game) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
  }
  // For a game lookup the candidates are told as games with both their teams, not as the single
  // team that matched.
  EXPECT_EQ(AmbiguityText(pool, "GULL", GameNamed(pool, "GULL")),
            "\"GULL\" could be game 1 (Harbor Gulls v Lakeside Otters) or game 3 (Gull v Pinecrest "
            "Elks); write #1 for game 1 or #3 for game 3");
  EXPECT_EQ(AmbiguityText(pool, "2", GameNamed(pool, "2")),
            "\"2\" could be game 2 (Lions v Tigers) or game 4 (2 v 7); write #2 for game 2 or #4 "
            "for game 4");
}

// As results sites shorten names. Game 1 Kansas City Kin v Nashville Stars, game 2 Kansas
// Wheat v Salt Lake City, game 3 Stars v 49ers.
PoolData SitePool() {
  PoolData pool;
  const char* teams[][2] = {{"Kansas City Kin", "KCK"}, {"Nashville Stars", "NASH"},
                            {"Kansas Wheat", "KW"},     {"Salt Lake City", "SLC"},
                            {"Stars", "STRS"},          {"49ers", "NINE"}};
  for (size_t t = 1; t <= 6; ++t) {
    pool.teamName[t] = teams[t - 1][0];
    pool.teamShortName[t] = teams[t - 1][1];
  }
  pool.teamCount = 6;
  return pool;
}

// Part of a name counts when it is a whole word or the start of the name, but a whole name or
// short name goes first. "stars" in the pool is therefore team 5, not team 2 (Nashville Stars).
// Within game 1 it is team 2, with team 5 listed elsewhere.
TEST(TeamNamedTest, ByAWordOrTheStartOfAName) {
  struct Case {
    const char* name;
    std::string text;
    int game;
    int team;
    bool ambiguous;
    // Holds teams that match by a part when the game has no match: "city" in game 3 lists 1 and 4.
    // When a part already fits a team of the game, others that fit by a part are left out:
    // "Kansas" in game 2 lists nothing.
    std::vector<int> elsewhere;
  } cases[] = {
      {"a word", "nashville", 0, 2, false, {}},
      {"the start", "Nashv", 0, 2, false, {}},
      {"words, blanks between them as one", "kansas   CITY", 0, 1, false, {}},
      {"the start, in words", "Salt La", 0, 4, false, {}},
      {"a word of two teams", "Kansas", 0, 0, true, {}},
      {"a word of two teams, one in the game", "Kansas", 2, 3, false, {}},
      {"a word of two teams of other games", "city", 3, 0, false, {1, 4}},
      {"a whole name before a word of another", "stars", 0, 5, false, {}},
      {"a whole name elsewhere, a word in the game", "stars", 1, 2, false, {5}},
      {"too short a start", "Na", 0, 0, false, {}},
      {"the middle of a word", "ville", 0, 0, false, {}},
      {"digits are a number, never a start", "49", 3, 0, false, {}},
      {"a misspelt word", "Nashvile", 0, 0, false, {}},
  };
  const PoolData pool = SitePool();
  for (const Case& c : cases) {
    TeamLookup lookup = TeamNamed(pool, c.text, c.game);
    EXPECT_EQ(lookup.team, c.team) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
    EXPECT_EQ(lookup.elsewhere, c.elsewhere) << c.name;
  }
  EXPECT_EQ(AmbiguityText(pool, "Kansas", TeamNamed(pool, "Kansas")),
            "\"Kansas\" could be team 1 (Kansas City Kin) or team 3 (Kansas Wheat); write #1 for "
            "team 1 or #3 for team 3");
  EXPECT_EQ(GameNamed(pool, "wheat").game, 2);
  // byPart tells a match on part of a name from one on a whole name or short name: "wheat" is a
  // word of Kansas Wheat, "KW" its full short name.
  EXPECT_TRUE(GameNamed(pool, "wheat").byPart);
  EXPECT_TRUE(GameNamed(pool, "city").ambiguous);
  EXPECT_FALSE(GameNamed(pool, "KW").byPart);
}

// Suggestions are told by the team's full name, even when the text was nearest to a short name or
// a single word. Equally near teams are all named when the whole pool is searched, and a text of
// digits gets no suggestion.
TEST(TeamNamedTest, SuggestsTheNearestNamesOfAMisspeltOne) {
  struct Case {
    const char* name;
    std::string text;
    // 0 searches the whole pool, where a distant text gets no suggestion. Within a game the closer
    // team is offered even from further off: "Otters" is three edits from the word "Stars".
    int game;
    std::string suggestion;
  } cases[] = {
      {"a letter left out", "Nashvile Stars", 0, "; did you mean Nashville Stars?"},
      {"a word misspelt", "Nashvile", 0, "; did you mean Nashville Stars?"},
      {"the start misspelt", "Kanas Cit", 0, "; did you mean Kansas City Kin?"},
      {"a short name misspelt", "SCL", 0, "; did you mean Salt Lake City?"},
      {"as near to two", "Kanzas", 0, "; did you mean Kansas City Kin or Kansas Wheat?"},
      {"far from every name", "Lakeside Otters", 0, ""},
      {"digits", "50", 0, ""},
      {"in a game, the closer", "Otters", 1, "; did you mean Nashville Stars?"},
      {"in a game, as far from both", "XYZ", 1, ""},
  };
  const PoolData pool = SitePool();
  for (const Case& c : cases) {
    EXPECT_EQ(SuggestionText(pool, NearestTeams(pool, c.text, c.game)), c.suggestion) << c.name;
  }
  // Three teams given directly, to check the commas and the "or" before the last one.
  EXPECT_EQ(SuggestionText(pool, {1, 3, 4}),
            "; did you mean Kansas City Kin, Kansas Wheat or Salt Lake City?");
}

}  // namespace
}  // namespace scorvane::common
