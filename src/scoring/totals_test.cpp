#include "scoring/totals.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/error.h"
#include "base/number_forms.h"
#include "pool/memory_file_system.h"
#include "pool/pool_files.h"
#include "scoring/result_changes.h"
#include "support/failing_file_system.h"

namespace scorvane {
namespace {

void Pick(PoolData& pool, int participant, int team, int confidence) {
  pool.picks[static_cast<size_t>(participant)][static_cast<size_t>(team)] = NumberText(confidence);
  ReadPickValues(pool);
}

// 28 teams (14 games, maxTotal 105), four participants on game 3 (team 5 against team 6):
// 1 picked neither team, 2 put 3 on team 5, 3 put 9 on team 5, 4 put 12 on team 6.
struct GameThreeFixture {
  GameThreeFixture() {
    pool.participantCount = 4;
    pool.teamCount = 28;
    Pick(pool, 2, 5, 3);
    Pick(pool, 3, 5, 9);
    Pick(pool, 4, 6, 12);
    standings.maxTotal = MaxTotal(pool.teamCount);
    // Totals from earlier games, so that the update is seen to add to them.
    standings.pointsScored = {0, 20, 0, 7, 30};
    standings.pointsLost = {0, 5, 0, 11, 10};
  }
  void Apply(int winner, bool tie) {
    pool.gamesPlayed = 1;
    pool.results[1] = {static_cast<std::int16_t>(winner),
                       static_cast<std::int16_t>(Opponent(winner)),
                       static_cast<std::int16_t>(tie ? kResultTied : kResultWon)};
    ApplyGameResult(pool, standings, 1, tie);
  }
  PoolData pool;
  StandingsTable standings;
};

TEST(MaxTotalTest, SumsOneToGameCount) {
  struct Case {
    int teams;
    int expected;
  };
  for (Case c : {Case{28, 105}, Case{27, 105}, Case{29, 105}, Case{32, 136}, Case{36, 171},
                 Case{2, 1}, Case{1, 0}, Case{0, 0}}) {
    EXPECT_EQ(MaxTotal(c.teams), c.expected) << c.teams << " teams";
  }
}

TEST(ApplyGameResultTest, WinLossTieAndNoPick) {
  using Row = std::array<int, 4>;  // participants 1 to 4
  struct Case {
    const char* name;
    int winner;
    bool tie;
    Row scored, lost, best;
  };
  const Case cases[] = {
      {"team 5 beats team 6", 5, false, {20, 3, 16, 30}, {5, 0, 11, 22}, {100, 105, 94, 83}},
      {"team 6 beats team 5", 6, false, {20, 0, 7, 42}, {5, 3, 20, 10}, {100, 102, 85, 95}},
      {"tie entered as 5", 5, true, {20, 0, 7, 30}, {5, 3, 20, 22}, {100, 102, 85, 83}},
      {"tie entered as 6", 6, true, {20, 0, 7, 30}, {5, 3, 20, 22}, {100, 102, 85, 83}},
  };
  for (const Case& c : cases) {
    GameThreeFixture f;
    f.Apply(c.winner, c.tie);
    for (int p = 1; p <= 4; ++p) {
      auto row = static_cast<size_t>(p);
      EXPECT_EQ(f.standings.pointsScored[row], c.scored[row - 1])
          << c.name << ", participant " << p;
      EXPECT_EQ(f.standings.pointsLost[row], c.lost[row - 1]) << c.name << ", participant " << p;
      EXPECT_EQ(f.standings.bestPossible[row], c.best[row - 1]) << c.name << ", participant " << p;
    }
  }
}

TEST(ApplyGameResultTest, KeysHoldBestPossibleScoredAndParticipant) {
  PoolData pool;
  pool.participantCount = 90;
  pool.teamCount = 28;
  pool.results[1] = {1, 2, kResultWon};
  Pick(pool, 1, 1, 14);
  StandingsTable standings;
  standings.maxTotal = MaxTotal(28);
  standings.pointsScored[7] = 45;
  standings.pointsLost[7] = 17;
  standings.pointsScored[89] = 45;
  standings.pointsLost[89] = 17;
  ApplyGameResult(pool, standings, 1, false);

  EXPECT_EQ(standings.standingsKey[7], " 1088 1045 107");
  EXPECT_EQ(standings.standingsKey[1], " 1105 1014 101");
  EXPECT_EQ(standings.standingsKey[90], " 1105 1000 190");
  // Equal on both totals: the keys differ only in the participant, the higher number greater.
  EXPECT_EQ(standings.standingsKey[89].substr(0, 11), standings.standingsKey[7].substr(0, 11));
  EXPECT_GT(standings.standingsKey[89], standings.standingsKey[7]);
  for (int p = 1; p <= 90; ++p)
    EXPECT_EQ(standings.standingsKey[static_cast<size_t>(p)].size(), 14u);
}

TEST(LoadStoredTotalsTest, NoStoredGameStartsFromZeroAndReadsNothing) {
  // A what-if has left totals behind; the first stored game must not build on them.
  GameThreeFixture f;
  f.pool.gamesPlayed = 0;
  testing::FailingFileSystem files;
  LoadStoredTotals(files, f.pool, f.standings);
  EXPECT_TRUE(files.log().empty());
  for (int p = 0; p <= kMaxParticipants; ++p) {
    auto row = static_cast<size_t>(p);
    EXPECT_EQ(f.standings.pointsScored[row], 0);
    EXPECT_EQ(f.standings.pointsLost[row], 0);
    EXPECT_EQ(f.standings.bestPossible[row], 0);
  }
  f.Apply(6, false);
  EXPECT_EQ(f.standings.bestPossible[1], 105);
  EXPECT_EQ(f.standings.bestPossible[2], 105 - 3);
  EXPECT_EQ(f.standings.bestPossible[3], 105 - 9);
  EXPECT_EQ(f.standings.pointsScored[4], 12);
}

// Before the first game every total is equal, as after a game that every participant lost alike:
// the standings stand as the module orders equal totals, the higher participant number first.
TEST(StandingsBeforeFirstGameTest, EqualTotalsInTheOrderOfTheModulesSort) {
  PoolData pool;
  pool.participantCount = 5;
  pool.teamCount = 4;  // two games, 3 points at the most
  for (int p = 1; p <= 5; ++p) {
    Pick(pool, p, 1, 1);
    Pick(pool, p, 3, 2);
  }
  pool.results[1] = {2, 1, kResultWon};
  pool.gamesPlayed = 1;
  const std::unique_ptr<StandingsTable> before = StandingsBeforeFirstGame(pool);
  const std::unique_ptr<StandingsTable> lostAlike = ReplayStandings(pool, 1);
  for (int place = 1; place <= 5; ++place) {
    const auto slot = static_cast<size_t>(place);
    EXPECT_EQ(before->standingsOrder[slot], 6 - place) << "place " << place;
    EXPECT_EQ(before->standingsOrder[slot], lostAlike->standingsOrder[slot]) << "place " << place;
    EXPECT_EQ(before->pointsScored[slot], 0);
    EXPECT_EQ(before->pointsLost[slot], 0);
    EXPECT_EQ(before->bestPossible[slot], 3);
  }
}

}  // namespace
}  // namespace scorvane
