#include "common/team_named.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

// Three games; "Lions" is team 3's name and team 4's short name, "Gull" team 5's name and team
// 1's short name.
PoolData SmallPool() {
  PoolData pool;
  const char* teams[][2] = {{"Harbor Gulls", "GULL"}, {"Lakeside Otters", "OTTR"},
                            {"Lions", "LION"},        {"Tigers", "Lions"},
                            {"Gull", "HGUL"},         {"Pinecrest Elks", "ELKS"}};
  for (size_t t = 1; t <= 6; ++t) {
    pool.teamName[t] = teams[t - 1][0];
    pool.teamShortName[t] = teams[t - 1][1];
  }
  pool.teamCount = 6;
  return pool;
}

TEST(TeamNamedTest, ByNumberNameOrShortName) {
  struct Case {
    const char* name;
    std::string text;
    int game;
    int team;
    bool ambiguous;
    std::vector<int> elsewhere;
  } cases[] = {
      {"number", "2", 0, 2, false, {}},
      {"name in any case", "harbor GULLS", 0, 1, false, {}},
      {"short name", "ottr", 0, 2, false, {}},
      {"number with a leading zero", "02", 1, 2, false, {}},
      {"number of another game", "3", 1, 0, false, {}},
      {"number beyond the teams", "7", 0, 0, false, {}},
      {"part of a name", "Pinecrest", 1, 0, false, {}},
      {"short name of another game", "ELKS", 1, 0, false, {6}},
      {"two teams of the game", "lions", 2, 0, true, {}},
      {"two teams of the pool", "Lions", 0, 0, true, {}},
      {"the game's team, another game's name", "gull", 1, 1, false, {5}},
      {"no team", "Bears", 0, 0, false, {}},
      {"blank", "", 0, 0, false, {}},
  };
  const PoolData pool = SmallPool();
  for (const Case& c : cases) {
    TeamLookup lookup = TeamNamed(pool, c.text, c.game);
    EXPECT_EQ(lookup.team, c.team) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
    EXPECT_EQ(lookup.elsewhere, c.elsewhere) << c.name;
  }
  EXPECT_EQ(AmbiguityText(pool, "lions", TeamNamed(pool, "lions", 2)),
            "\"lions\" could be team 3 (Lions) or team 4 (Tigers); write #3 for team 3 or #4 for "
            "team 4");
}

TEST(TeamNamedTest, GamesByNumberOrByATeam) {
  struct Case {
    const char* name;
    std::string text;
    int game;
    bool ambiguous;
  } cases[] = {
      {"number", "3", 3, false},
      {"number beyond the games", "4", 0, false},
      {"zero", "0", 0, false},
      {"a team", "pinecrest elks", 3, false},
      {"both teams of one game", "Lions", 2, false},
      {"teams of two games", "GULL", 0, true},
      {"no team", "Bears", 0, false},
  };
  const PoolData pool = SmallPool();
  for (const Case& c : cases) {
    GameLookup lookup = GameNamed(pool, c.text);
    EXPECT_EQ(lookup.game, c.game) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
  }
  EXPECT_EQ(AmbiguityText(pool, "GULL", GameNamed(pool, "GULL")),
            "\"GULL\" could be game 1 (Harbor Gulls v Lakeside Otters) or game 3 (Gull v Pinecrest "
            "Elks); write #1 for game 1 or #3 for game 3");
}

// Team 4 is named "3" and team 6 "2": plain digits that are also another team's name could be
// either; "#" makes them the number.
TEST(TeamNamedTest, DigitsThatAreAlsoANameAreAmbiguousUnlessMarked) {
  PoolData pool = SmallPool();
  pool.teamName[4] = "3";
  pool.teamName[6] = "2";
  struct Case {
    const char* name;
    std::string text;
    int game;
    int team;
    bool ambiguous;
  } cases[] = {
      {"the number and the other team's name", "3", 2, 0, true},
      {"the same in the whole pool", "3", 0, 0, true},
      {"marked: the number", "#3", 2, 3, false},
      {"the named team by its number", "#4", 2, 4, false},
      {"marked, of another game", "#3", 1, 0, false},
      {"a name of another game does not count", "2", 1, 2, false},
      {"but in the whole pool it does", "2", 0, 0, true},
      {"digits nobody is named", "4", 2, 4, false},
  };
  for (const Case& c : cases) {
    TeamLookup lookup = TeamNamed(pool, c.text, c.game);
    EXPECT_EQ(lookup.team, c.team) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
  }
  EXPECT_EQ(AmbiguityText(pool, "3", TeamNamed(pool, "3", 2)),
            "\"3\" could be team 3 (Lions) or team 4 (3); write #3 for team 3 or #4 for team 4");

  struct GameCase {
    const char* name;
    std::string text;
    int game;
    bool ambiguous;
  } games[] = {
      {"game 2 by number, or game 3 by team 6's name", "2", 0, true},
      {"game 3 by number, or game 2 by team 4's name", "3", 0, true},
      {"marked: the number", "#2", 2, false},
      {"a name of both teams of one game", "lions", 2, false},
  };
  for (const GameCase& c : games) {
    GameLookup lookup = GameNamed(pool, c.text);
    EXPECT_EQ(lookup.game, c.game) << c.name;
    EXPECT_EQ(lookup.ambiguous, c.ambiguous) << c.name;
  }
}

}  // namespace
}  // namespace scorvane::common
