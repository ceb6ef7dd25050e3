#include "weekops/pick_change.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>

#include "base/error.h"
#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "pool/stored_pool.h"
#include "support/crashing_file_system.h"
#include "support/failing_file_system.h"
#include "support/stored_games.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::Files;
using scorvane::testing::StoredByModule;
using scorvane::testing::WithoutJournal;

// The small pool with the picks of some participants as given (team, points per game, from game
// 1), by participant from 1.
scorvane::testing::PoolBuilder WithPicks(std::map<int, std::vector<std::pair<int, int>>> picks) {
  scorvane::testing::PoolBuilder pool = scorvane::testing::SmallPool();
  for (int p = 0; p < pool.participants; ++p) {
    std::vector<std::pair<int, int>> row;
    for (int g = 1; g <= pool.gameCount(); ++g) row.push_back(pool.Pick(p + 1, g));
    pool.picks.push_back(row);
  }
  for (auto& [p, row] : picks) pool.picks[static_cast<size_t>(p - 1)] = std::move(row);
  return pool;
}

scorvane::testing::PoolBuilder WithPicksOfPlayer2(std::vector<std::pair<int, int>> picks) {
  return WithPicks({{2, std::move(picks)}});
}

// The journal's lines that tell of served picks, each "picks of ...".
std::vector<std::string> ServedLines(const std::string& journal) {
  std::vector<std::string> lines;
  for (size_t at = journal.find("\tserve\t"); at != std::string::npos;
       at = journal.find("\tserve\t", at + 1)) {
    const size_t start = at + 7;
    lines.push_back(journal.substr(start, journal.find('\t', start) - start));
  }
  return lines;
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

// Several participants' picks given together (game 1 has its result, won by team 1): PLAYER 2 and
// PLAYER 3 change games 2 and 3, PLAYER 1 gives what the pool holds, NOBODY is not in the pool and
// PLAYER 4 would change game 1.
std::vector<ParticipantPicks> GivenTogether() {
  return {{"PLAYER 2", {{1, 2, 1}, {2, 4, 3}, {3, 5, 2}}},
          {"NOBODY", {{1, 2, 1}, {2, 3, 2}, {3, 6, 3}}},
          {"PLAYER 3", {{1, 1, 2}, {2, 3, 1}, {3, 5, 3}}},
          {"PLAYER 1", {{1, 1, 3}, {2, 4, 1}, {3, 5, 2}}},
          {"PLAYER 4", {{1, 2, 1}, {2, 3, 2}, {3, 6, 3}}}};
}

const Files& EnteredTogether() {
  static const Files entered = StoredByModule(
      WithPicks({{2, {{2, 1}, {4, 3}, {5, 2}}}, {3, {{1, 2}, {3, 1}, {5, 3}}}}), {{1}});
  return entered;
}

TEST(EnterPicksTogetherTest, SeveralParticipantsEnterInOneStepWithALineEach) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(scorvane::testing::SmallPool(), {{1}}));
  std::vector<PicksOutcome> outcomes =
      EnterPicksTogether(files, "OFFICE", GivenTogether(), NotStarted);
  ASSERT_EQ(outcomes.size(), 5u);
  EXPECT_EQ(outcomes[0].changed, (std::vector<int>{2, 3}));
  EXPECT_NE(outcomes[1].refused.find("NOBODY is not in the pool"), std::string::npos);
  EXPECT_EQ(outcomes[2].changed, (std::vector<int>{2, 3}));
  EXPECT_TRUE(outcomes[3].changed.empty());
  EXPECT_TRUE(outcomes[3].refused.empty());
  EXPECT_NE(outcomes[4].refused.find("game 1 has started"), std::string::npos);
  // The pool is the one made with both changes, each told on its own line, in order.
  EXPECT_EQ(WithoutJournal(files.files(), "OFFICE"), EnteredTogether());
  EXPECT_EQ(ServedLines(files.Get("OFFICE.LOG")),
            (std::vector<std::string>{
                "picks of PLAYER 2: game 2 to team 4 for 3, game 3 to team 5 for 2",
                "picks of PLAYER 3: game 2 to team 3 for 1, game 3 to team 5 for 3"}));
  // One step: one marker written for all of them.
  int markers = 0;
  for (const std::string& operation : files.log()) {
    markers += operation == std::string("write ") + kStoreMarker ? 1 : 0;
  }
  EXPECT_EQ(markers, 1);
}

// A failing disk fails the whole step: none of them entered, and the pool stays as it was.
TEST(EnterPicksTogetherTest, AFailedStepEntersNone) {
  using Op = testing::FailingFileSystem::Op;
  for (Op kind : {Op::kWrite, Op::kRename, Op::kSyncDirectory}) {
    for (int n = 1;; ++n) {
      testing::FailingFileSystem files;
      testing::PutFiles(files, StoredByModule(scorvane::testing::SmallPool(), {{1}}));
      const Files before = files.files();
      files.FailOperation(kind, n, EIO);
      try {
        EnterPicksTogether(files, "OFFICE", GivenTogether(), NotStarted);
        break;  // past the step's last operation of the kind
      } catch (const NumberedError&) {
      }
      // Before the step counts as done the files are as they were, after it the next writer
      // completes it: either way all of it or none.
      FinishCutStore(files.disk(), "OFFICE");
      const Files now = WithoutJournal(files.files(), "OFFICE");
      const size_t lines = ServedLines(files.Get("OFFICE.LOG")).size();
      EXPECT_TRUE((now == before && lines == 0) || (now == EnteredTogether() && lines == 2))
          << static_cast<int>(kind) << " " << n;
    }
  }
}

TEST(EnterPicksTogetherTest, ACrashAtAnyMomentLeavesAllOrNoneOfThem) {
  MemoryFileSystem start;
  testing::PutFiles(start, StoredByModule(scorvane::testing::SmallPool(), {{1}}));
  const Files before = start.files();
  std::set<size_t> seen;
  for (int crashAt = 1;; ++crashAt) {
    MemoryFileSystem disk = start;
    testing::CrashingFileSystem crashing(disk, crashAt,
                                         testing::CrashingFileSystem::CutWrite::kHalf);
    try {
      EnterPicksTogether(crashing, "OFFICE", GivenTogether(), NotStarted);
    } catch (const testing::Crash&) {
    }
    if (!crashing.crashed()) break;
    // The next program to change the pool finishes or undoes the cut store.
    FinishCutStore(disk, "OFFICE");
    const Files now = WithoutJournal(disk.files(), "OFFICE");
    const size_t lines = ServedLines(disk.Get("OFFICE.LOG")).size();
    EXPECT_TRUE((now == before && lines == 0) || (now == EnteredTogether() && lines == 2))
        << "crash at " << crashAt;
    seen.insert(lines);
  }
  EXPECT_EQ(seen, (std::set<size_t>{0, 2}));
}

}  // namespace
}  // namespace scorvane::weekops
