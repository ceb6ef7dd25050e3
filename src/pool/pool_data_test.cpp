#include "pool/pool_data.h"

#include <gtest/gtest.h>

namespace scorvane {
namespace {

// Seven teams: games 1 to 3 are teams 1-2, 3-4 and 5-6; team 7 has no opponent in the pool.
PoolData SevenTeamPool() {
  PoolData pool;
  pool.teamCount = 7;
  return pool;
}

TEST(GameTeamsTest, AGameIsItsTwoTeamsAndBack) {
  for (int game = 1; game <= kMaxGames; ++game) {
    SCOPED_TRACE(game);
    EXPECT_EQ(SecondTeamOf(game) - FirstTeamOf(game), 1);
    EXPECT_EQ(FirstTeamOf(game) % 2, 1);
    EXPECT_EQ(GameOfTeam(FirstTeamOf(game)), game);
    EXPECT_EQ(GameOfTeam(SecondTeamOf(game)), game);
    EXPECT_EQ(Opponent(FirstTeamOf(game)), SecondTeamOf(game));
  }
}

TEST(GameOfResultTest, OnlyATeamAndItsOpponentOfThePoolAreAGame) {
  struct Row {
    const char* name;
    ResultEntry result;
    int game;
  };
  const PoolData pool = SevenTeamPool();
  for (const Row& row : {
           Row{"first team won", {1, 2, kResultWon}, 1},
           Row{"second team won", {4, 3, kResultWon}, 2},
           Row{"tie", {5, 6, kResultTied}, 3},
           Row{"teams of two games", {2, 3, kResultWon}, 0},
           Row{"a team against itself", {3, 3, kResultWon}, 0},
           Row{"the partner beyond the pool", {7, 8, kResultWon}, 0},
           Row{"no team", {0, 1, kResultWon}, 0},
       }) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GameOfResult(pool, row.result), row.game);
  }
}

// Results are stored in the order entered, not by game: the slot is found by the game's teams.
TEST(StoredResultOfGameTest, FindsTheSlotOfTheGameWhereverItWasStored) {
  PoolData pool = SevenTeamPool();
  pool.gamesPlayed = 2;
  pool.results[1] = {6, 5, kResultWon};
  pool.results[2] = {1, 2, kResultTied};
  pool.results[3] = {3, 4, kResultWon};  // beyond gamesPlayed: not stored
  EXPECT_EQ(StoredSlotOfGame(pool, 3), 1);
  EXPECT_EQ(StoredSlotOfGame(pool, 1), 2);
  EXPECT_EQ(StoredSlotOfGame(pool, 2), 0);
  EXPECT_EQ(StoredResultOfGame(pool, 3), &pool.results[1]);
  EXPECT_EQ(StoredResultOfGame(pool, 2), nullptr);
}

}  // namespace
}  // namespace scorvane
