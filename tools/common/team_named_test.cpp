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
            "\"lions\" is the name or short name of team 3 (Lions) and of team 4 (Tigers); write "
            "the team's number");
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
            "\"GULL\" names team 1 (Harbor Gulls) of game 1 and team 5 (Gull) of game 3; write "
            "the game's number");
}

}  // namespace
}  // namespace scorvane::common
