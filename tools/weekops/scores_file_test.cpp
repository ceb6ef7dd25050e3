#include "weekops/scores_file.h"

#include <gtest/gtest.h>

#include "base/refusal.h"
#include "support/pool_builder.h"

namespace scorvane::weekops {
namespace {

// Six teams; team 4 is named "3", so "3" could be team 3 or team 4.
PoolData ScoresPool() {
  PoolData pool;
  pool.poolName = "OFFICE";
  pool.teamCount = 6;
  const char* names[] = {"PINECREST ELKS", "HARBOR GULLS", "RIVER HAWKS", "3", "OWLS", "BEARS"};
  const char* shortNames[] = {"ELKS", "GULL", "HAWK", "THR", "OWL", "BEAR"};
  for (int t = 1; t <= 6; ++t) {
    pool.teamName[static_cast<size_t>(t)] = names[t - 1];
    pool.teamShortName[static_cast<size_t>(t)] = shortNames[t - 1];
  }
  return pool;
}

ResultEntry Won(int team) {
  return {static_cast<std::int16_t>(team), static_cast<std::int16_t>(Opponent(team)), kResultWon};
}
ResultEntry Tied(int game) {
  return {static_cast<std::int16_t>(2 * game - 1), static_cast<std::int16_t>(2 * game),
          kResultTied};
}

TEST(ScoresFileTest, ReadsEachFormOfARow) {
  struct Case {
    const char* name;
    const char* row;
    int game;
    ResultEntry result;
    std::optional<int> points;
  };
  const Case cases[] = {
      {"a game's number and its winner", "1,GULL", 1, Won(2), std::nullopt},
      {"a team for its game, and a tie", "pinecrest elks, TIE", 1, Tied(1), std::nullopt},
      {"a game marked as a number, the winner by short name", "#3,owl", 3, Won(5), std::nullopt},
      {"a team written as its number", "HAWK,#4,#4", 2, Won(4), std::nullopt},
      {"both teams and the winner", "GULL,ELKS,GULL", 1, Won(2), std::nullopt},
      {"each team with its points", "OWLS,21,BEARS,24", 3, Won(6), 45},
      {"the teams, then their points", "HAWK,THR,30,10", 2, Won(3), 40},
      {"equal points", "BEAR,OWL,17,17", 3, Tied(3), 34},
      {"blank cells at the end", "ELKS,0,GULL,3,,", 1, Won(2), 3},
  };
  const PoolData pool = ScoresPool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GivenResult> read = ReadScoresFile(c.row, "scores.csv", pool);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].game, c.game);
    EXPECT_EQ(read[0].result, c.result);
    EXPECT_EQ(read[0].points, c.points);
    EXPECT_EQ(read[0].row, 1);
    EXPECT_EQ(read[0].fileName, "scores.csv");
  }
}

// As a spreadsheet saves it: a byte order mark, semicolons, a header, blank rows.
TEST(ScoresFileTest, ReadsAWholeFileInItsOrderPassingOverItsHeader) {
  const std::string csv =
      "\xEF\xBB\xBFHome;Points;Away;Points\r\n"
      "BEARS;3;OWLS;10\r\n"
      ";;;\r\n"
      "ELKS;7;GULL;7\r\n";
  std::vector<GivenResult> read = ReadScoresFile(csv, "scores.csv", ScoresPool());
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].game, 3);
  EXPECT_EQ(read[0].result, Won(5));
  EXPECT_EQ(read[0].row, 2);
  EXPECT_EQ(read[1].game, 1);
  EXPECT_EQ(read[1].result, Tied(1));
  EXPECT_EQ(read[1].row, 4);
}

TEST(ScoresFileTest, RefusesARowItCannotRead) {
  const std::string forms =
      "a row is GAME,RESULT or TEAM,TEAM,RESULT or TEAM,POINTS,TEAM,POINTS or "
      "TEAM,TEAM,POINTS,POINTS (points a whole number from 0 to 999; a team in digits is #3)";
  struct Case {
    const char* name;
    const char* csv;
    std::string message;
  };
  const Case cases[] = {
      {"no such game", "Game,Winner\n4,OWLS\n", "scores.csv, row 2: \"4\" is no game of the pool"},
      {"a number that is also a team's name", "3,OWLS",
       "scores.csv, row 1: \"3\" could be game 3 (OWLS v BEARS) or game 2 (RIVER HAWKS v 3); "
       "write #3 for game 3 or #2 for game 2"},
      {"a winner of another game", "#3,ELKS",
       "scores.csv, row 1: \"ELKS\" is neither team of game 3 (5 OWLS, 6 BEARS) nor \"tie\""},
      {"teams that do not meet", "ELKS,HAWK,ELKS",
       "scores.csv, row 1: PINECREST ELKS and RIVER HAWKS do not meet in a game of the pool"},
      {"a name that could be two teams", "3,21,ELKS,17",
       "scores.csv, row 1: \"3\" could be team 3 (RIVER HAWKS) or team 4 (3); write #3 for "
       "team 3 or #4 for team 4"},
      {"no team of the pool", "ELKS,GULLS,ELKS",
       "scores.csv, row 1: \"GULLS\" is no team of the pool"},
      {"points beyond 999", "ELKS,1000,GULL,3", "scores.csv, row 1: " + forms},
      {"points in every cell", "1,21,2,17", "scores.csv, row 1: " + forms},
      {"a cell too many", "ELKS,21,GULL,17,final", "scores.csv, row 1: " + forms},
      {"a game alone", "ELKS", "scores.csv, row 1: " + forms},
      {"only a header", "Home,Points,Away,Points\n", "scores.csv holds no game's result: " + forms},
      {"a quote left open", "ELKS,GULL\n\"OWLS,BEARS\n",
       "scores.csv, row 2, column A: the quoted field that starts here is never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadScoresFile(c.csv, "scores.csv", ScoresPool());
      ADD_FAILURE() << "not refused";
    } catch (const Refusal& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace scorvane::weekops
