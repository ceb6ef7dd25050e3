/*
 * Checks what is read back from a pool's stored results, both as standings and as text. Each test
 * describes a pool with a builder, puts the files made from it and a list of results into memory,
 * and opens the pool from them. One test replays the results and compares the totals with the
 * stored standings; the other compares the worded lines, with and without given names.
 */
#include "weekops/result_lines.h"

#include <gtest/gtest.h>

#include "pool/memory_file_system.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "support/stored_games.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::PoolBuilder;
using testing::GameResult;

// The totals and order replayed from the stored results equal those the module stored, for
// sequences with wins of either team, ties, and games out of their order.
TEST(ReplayStandingsTest, GivesTheStandingsTheModuleStored) {
  struct Case {
    const char* name;
    int participants;
    // In the order stored; a true marks a tie, and the team number then only picks the game.
    std::vector<GameResult> results;
  };
  // With teams paired 1-2, 3-4 and so on, {8}, {1}, {28}, {13}, {4} are games 4, 1, 14, 7 and 2.
  const Case cases[] = {
      {"one win", 20, {{8}}},
      {"wins out of game order", 20, {{8}, {1}, {28}, {13}, {4}}},
      {"ties among wins", 20, {{3, true}, {10}, {6, true}, {21}}},
      {"one participant", 1, {{2}, {5, true}}},
      {"every game",
       7,
       {{1}, {4}, {5, true}, {8}, {9}, {12}, {13}, {16}, {17}, {20}, {21}, {24}, {25}, {28, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PoolBuilder builder;
    builder.participants = c.participants;
    MemoryFileSystem files;
    testing::PutFiles(files, testing::StoredByModule(builder, c.results));

    std::unique_ptr<PoolData> pool = OpenPoolToRead(files, builder.name, {}).pool;
    // A wrong count ends the test here, since the replay below runs up to gamesPlayed.
    ASSERT_EQ(pool->gamesPlayed, static_cast<int>(c.results.size()));
    StandingsTable stored;
    LoadStandingsFile(files, *pool, stored, StandingsOrder::kFromFile);
    std::unique_ptr<StandingsTable> replayed = ReplayStandings(*pool, pool->gamesPlayed);
    for (int k = 1; k <= pool->participantCount; ++k) {
      auto i = static_cast<size_t>(k);
      // Indexed by position in the order, while the totals below are indexed by participant; both
      // count from 1.
      EXPECT_EQ(replayed->standingsOrder[i], stored.standingsOrder[i]) << "position " << k;
      EXPECT_EQ(replayed->pointsScored[i], stored.pointsScored[i]) << "participant " << k;
      EXPECT_EQ(replayed->pointsLost[i], stored.pointsLost[i]) << "participant " << k;
      EXPECT_EQ(replayed->bestPossible[i], stored.bestPossible[i]) << "participant " << k;
    }
  }
}

TEST(StoredResultLinesTest, NamesEachGameWithItsWinnerAndLoserOrTheTie) {
  PoolBuilder builder;
  builder.teams = 6;
  builder.participants = 4;
  // The fifth name is split because C is a hex digit and would be read as part of the \x8E escape.
  builder.teamNames = {"ALPHA",
                       "BRAVO",
                       "CHARLIE",
                       "DELTA",
                       "\x8E"
                       "CHO",
                       "FOXTROT"};
  MemoryFileSystem files;
  // Team 6 wins game 3, team 1 ties game 1 and team 4 wins game 2, so stored order differs from
  // game order.
  testing::PutFiles(files, testing::StoredByModule(builder, {{6}, {1, true}, {4}}));

  std::unique_ptr<PoolData> pool = OpenPoolToRead(files, builder.name, {}).pool;
  EXPECT_EQ(StoredResultLines(*pool, common::ShownNames(*pool, std::nullopt)),
            (std::vector<std::string>{"game 3: FOXTROT defeated \u00C4CHO",
                                      "game 1: ALPHA tied with BRAVO",
                                      "game 2: DELTA defeated CHARLIE"}));

  // A team named as given where the pool keeps the name so (the module's files cut it).
  pool->teamName[6] = "Foxtrot Squadro";
  GivenNames given;
  // Given teams count from 0 and the pool's from 1, so teams[5] goes with teamName[6]; the blank
  // entries leave the other teams without a given name.
  for (int t = 1; t <= 6; ++t) given.teams.push_back({"", ""});
  given.teams[5].name = "Foxtrot Squadron";
  given.participants.resize(4);
  EXPECT_EQ(StoredResultLines(*pool, common::ShownNames(*pool, given)).front(),
            "game 3: Foxtrot Squadron defeated \u00C4CHO");
}

}  // namespace
}  // namespace scorvane::weekops
