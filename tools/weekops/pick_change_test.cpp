#include "weekops/pick_change.h"

#include <gtest/gtest.h>

#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "pool/pool_lock.h"
#include "support/stored_games.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::Files;
using scorvane::testing::StoredByModule;
using scorvane::testing::WithoutJournal;

// The small pool with participant 2's picks as given (team, points per game, from game 1).
scorvane::testing::PoolBuilder WithPicksOfPlayer2(std::vector<std::pair<int, int>> picks) {
  scorvane::testing::PoolBuilder pool = scorvane::testing::SmallPool();
  for (int p = 0; p < pool.participants; ++p) {
    std::vector<std::pair<int, int>> row;
    for (int g = 1; g <= pool.gameCount(); ++g) row.push_back(pool.Pick(p + 1, g));
    pool.picks.push_back(row);
  }
  pool.picks[1] = std::move(picks);
  return pool;
}

bool NotStarted(int) { return false; }

// PLAYER 2 holds 2:1 3:2 6:3; game 1 is won by team 1.
TEST(EnterPicksTest, ThePoolBecomesTheOneMadeWithThePicksAndItsResults) {
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(scorvane::testing::SmallPool(), {{1}}));
  PicksEntered entered =
      EnterPicks(files, "OFFICE", "PLAYER 2", {{1, 2, 1}, {2, 4, 3}, {3, 5, 2}}, NotStarted);
  EXPECT_EQ(entered.changed, (std::vector<int>{2, 3}));
  EXPECT_EQ(WithoutJournal(files.files(), "OFFICE"),
            StoredByModule(WithPicksOfPlayer2({{2, 1}, {4, 3}, {5, 2}}), {{1}}));
  const std::string journal = files.Get("OFFICE.LOG");
  EXPECT_NE(
      journal.find("\tserve\tpicks of PLAYER 2: game 2 to team 4 for 3, game 3 to team 5 for 2"),
      std::string::npos)
      << journal;
  // The same picks again change nothing.
  const Files before = files.files();
  EXPECT_TRUE(EnterPicks(files, "OFFICE", "PLAYER 2", {{1, 2, 1}, {2, 4, 3}, {3, 5, 2}}, NotStarted)
                  .changed.empty());
  EXPECT_EQ(files.files(), before);
  EXPECT_TRUE(PoolHoldsPicks(files, "OFFICE", "PLAYER 2", {{1, 2, 1}, {2, 4, 3}, {3, 5, 2}}));
  EXPECT_FALSE(PoolHoldsPicks(files, "OFFICE", "PLAYER 2", {{1, 2, 1}, {2, 3, 3}, {3, 5, 2}}));
}

TEST(EnterPicksTest, NothingChangesOnAPickOfAStartedGameOrPicksThatAreNoWeeks) {
  struct Case {
    const char* name;
    std::string participant;
    std::vector<GivenPick> picks;
    std::function<bool(int)> started;
  } cases[] = {
      {"a game with its result", "PLAYER 2", {{1, 1, 1}, {2, 3, 2}, {3, 6, 3}}, NotStarted},
      {"a game past its kickoff",
       "PLAYER 2",
       {{1, 2, 1}, {2, 4, 2}, {3, 6, 3}},
       [](int game) { return game <= 2; }},
      {"points moved off a started game",
       "PLAYER 2",
       {{1, 2, 2}, {2, 3, 1}, {3, 6, 3}},
       NotStarted},
      {"a participant not in the pool", "NOBODY", {{1, 2, 1}, {2, 3, 2}, {3, 6, 3}}, NotStarted},
      {"points twice", "PLAYER 2", {{1, 2, 1}, {2, 3, 3}, {3, 6, 3}}, NotStarted},
      {"a game left out", "PLAYER 2", {{1, 2, 1}, {2, 3, 2}}, NotStarted},
      {"a team of another game", "PLAYER 2", {{1, 2, 1}, {2, 5, 2}, {3, 6, 3}}, NotStarted},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    testing::PutFiles(files, StoredByModule(scorvane::testing::SmallPool(), {{1}}));
    const Files before = files.files();
    EXPECT_THROW(EnterPicks(files, "OFFICE", c.participant, c.picks, c.started), Refusal) << c.name;
    EXPECT_EQ(files.files(), before) << c.name;
  }
}

TEST(EnterPicksTest, APoolOpenInAnotherProgramIsLeftAlone) {
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(scorvane::testing::SmallPool(), {}));
  const Files before = files.files();
  PoolLock held = LockPool(files, "OFFICE", 0);
  EXPECT_THROW(
      EnterPicks(files, "OFFICE", "PLAYER 2", {{1, 1, 1}, {2, 3, 2}, {3, 6, 3}}, NotStarted),
      PoolInUse);
  EXPECT_EQ(files.files(), before);
}

}  // namespace
}  // namespace scorvane::weekops
