/*
 * Runs the pool checks on files held in memory. Most cases start from the files of two stored
 * results, spoil them in one way and compare the whole list of lines the check gives. The last two
 * tests look at what the check hands on: for files that agree, the same pool and standings as the
 * ordinary loading gives; for spoiled ones, only the parts that could be relied on. The expected
 * totals all follow from the small pool's picks, so a change to those picks changes the messages
 * here.
 */
#include "weekops/pool_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "pool/memory_file_system.h"
#include "support/stored_games.h"

namespace scorvane::weekops {
namespace {

// The small pool (six teams, four participants): the module stores team 1's win over team 2, then
// the tie of teams 3 and 4:
//   .RES 1,2,4 / 3,4,7      .STA 1,3,1,5 / 3,2,3,3 / 2,0,3,3 / 4,0,4,2
using scorvane::testing::SmallPool;

// Goes through the overload that takes a folder and a name, so the reading of the files into a
// snapshot is tested along with the check. The lines do not show rebuildMends; a wrong flag would
// not fail a test that compares only these.
std::vector<std::string> CheckedLines(MemoryFileSystem& files) {
  std::vector<std::string> lines;
  for (const Disagreement& found : CheckPool(files, "OFFICE"))
    lines.push_back(DisagreementLine(found));
  return lines;
}

TEST(CheckPoolTest, ReportsEachWayTheFilesDisagree) {
  // The number is the winning team, and true makes the game a tie: {1} is stored as 1,2,4 and {3,
  // true} as 3,4,7.
  const testing::Files stored = testing::StoredByModule(SmallPool(), {{1}, {3, true}});
  // The cases below quote these very records, so a difference here ends the test at once instead
  // of failing nearly every case with a misleading message.
  ASSERT_EQ(stored.at("OFFICE.RES"), "1,2,4\r\n3,4,7\r\n");
  ASSERT_EQ(stored.at("OFFICE.STA"), "1,3,1,5\r\n3,2,3,3\r\n2,0,3,3\r\n4,0,4,2\r\n");

  struct Case {
    const char* name;
    // Changes the files in place, after the stored ones were put there; a case that does nothing
    // checks them as they are.
    std::function<void(MemoryFileSystem&)> spoil;
    // Every line the check must give, in the order it finds them: .CUR before .RES before .STA. An
    // empty list means that the files agree. In the last case .DAT is cut to 15 bytes (7 for the
    // first quoted field, 1 for the comma, 5 for the second, 2 for the line end), which is where
    // "byte 15" comes from; as .DAT does not load, that is its only line.
    std::vector<std::string> expected;
  };
  auto put = [](const char* file, const char* bytes) {
    // Captures the two pointers by value, as the function runs after put has returned; they must
    // point to text that lives on, as the literals below do.
    return [=](MemoryFileSystem& files) { files.Put(file, bytes); };
  };
  auto remove = [](const char* file) {
    return [=](MemoryFileSystem& files) { files.Remove(file, 0); };
  };
  // Each participant has 6 points to place, so best possible is 6 less what is lost. Participant 1
  // scores 3 on game 1 and loses 1 in the tie, for a tie costs everyone the points on that game: 3
  // scored, 1 lost, 5 best possible. With "2,1,4" instead, participant 4 scores those 3 and
  // participant 1 loses them, which makes 0, 4 and 2. In these lists the higher best possible
  // stands first and, among equals, the higher score.
  const Case cases[] = {
      {"as the module stored them", [](MemoryFileSystem&) {}, {}},
      // The hand edit the module never notices: team 2 won game 1, and every place moves.
      {"a winner edited by hand",
       put("OFFICE.RES", "2,1,4\r\n3,4,7\r\n"),
       {"OFFICE.STA record 1: reads participant 1 with 3 scored, 1 lost, 5 best possible; the "
        "results give participant 4 with 3 scored, 1 lost, 5 best possible",
        "OFFICE.STA record 2: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 2 with 1 scored, 2 lost, 4 best possible",
        "OFFICE.STA record 3: reads participant 2 with 0 scored, 3 lost, 3 best possible; the "
        "results give participant 1 with 0 scored, 4 lost, 2 best possible",
        "OFFICE.STA record 4: reads participant 4 with 0 scored, 4 lost, 2 best possible; the "
        "results give participant 3 with 0 scored, 5 lost, 1 best possible"}},
      {"teams of two games",
       put("OFFICE.RES", "1,2,4\r\n3,5,7\r\n"),
       {"OFFICE.RES record 2: teams 3 and 5 are not a game of the pool",
        "OFFICE.STA record 1: reads participant 1 with 3 scored, 1 lost, 5 best possible; the "
        "results give participant 3 with 2 scored, 1 lost, 5 best possible",
        "OFFICE.STA record 2: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 1 with 3 scored, 2 lost, 4 best possible"}},
      {"a team beyond the pool",
       put("OFFICE.RES", "1,2,4\r\n7,8,4\r\n"),
       {"OFFICE.RES record 2: teams 7 and 8 are not a game of the pool",
        "OFFICE.STA record 1: reads participant 1 with 3 scored, 1 lost, 5 best possible; the "
        "results give participant 1 with 3 scored, 0 lost, 6 best possible",
        "OFFICE.STA record 2: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 3 with 2 scored, 0 lost, 6 best possible",
        "OFFICE.STA record 3: reads participant 2 with 0 scored, 3 lost, 3 best possible; the "
        "results give participant 2 with 0 scored, 1 lost, 5 best possible",
        "OFFICE.STA record 4: reads participant 4 with 0 scored, 4 lost, 2 best possible; the "
        "results give participant 4 with 0 scored, 3 lost, 3 best possible"}},
      {"a game twice",
       put("OFFICE.RES", "1,2,4\r\n2,1,4\r\n"),
       {"OFFICE.RES record 2: game 1 already has its result in record 1",
        "OFFICE.STA record 1: reads participant 1 with 3 scored, 1 lost, 5 best possible; the "
        "results give participant 2 with 1 scored, 1 lost, 5 best possible",
        "OFFICE.STA record 2: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 3 with 2 scored, 2 lost, 4 best possible",
        "OFFICE.STA record 3: reads participant 2 with 0 scored, 3 lost, 3 best possible; the "
        "results give participant 4 with 3 scored, 3 lost, 3 best possible",
        "OFFICE.STA record 4: reads participant 4 with 0 scored, 4 lost, 2 best possible; the "
        "results give participant 1 with 3 scored, 3 lost, 3 best possible"}},
      // A kind the module never writes counts as a win when the results are applied.
      {"a result kind of neither sort",
       put("OFFICE.RES", "1,2,4\r\n3,4,5\r\n"),
       {"OFFICE.RES record 2: result kind 5 is neither 4 (won) nor 7 (tied)",
        "OFFICE.STA record 2: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 2 with 2 scored, 1 lost, 5 best possible",
        "OFFICE.STA record 3: reads participant 2 with 0 scored, 3 lost, 3 best possible; the "
        "results give participant 3 with 2 scored, 3 lost, 3 best possible",
        "OFFICE.STA record 4: reads participant 4 with 0 scored, 4 lost, 2 best possible; the "
        "results give participant 4 with 1 scored, 3 lost, 3 best possible"}},
      {"a record more than counted",
       put("OFFICE.RES", "1,2,4\r\n3,4,7\r\n5,6,4\r\n"),
       {"OFFICE.RES: holds 3 records; .CUR counts 2 games played"}},
      {"a record fewer than counted",
       put("OFFICE.RES", "1,2,4\r\n"),
       {"OFFICE.RES: holds 1 record; .CUR counts 2 games played"}},
      {"a record cut short",
       put("OFFICE.RES", "1,2,4\r\n3,4"),
       {"OFFICE.RES: ends inside record 2, after 2 of its 3 integers",
        "OFFICE.RES: holds 1 record; .CUR counts 2 games played"}},
      {"a field that is no integer",
       put("OFFICE.RES", "1,2,4\r\nX,4,7\r\n"),
       {"OFFICE.RES: record 2, field 1 is not an integer",
        "OFFICE.RES: holds 1 record; .CUR counts 2 games played"}},
      {"no results file",
       remove("OFFICE.RES"),
       {"OFFICE.RES: is missing; .CUR counts 2 games played"}},
      {"results without a game counted",
       put("OFFICE.CUR", "4,6,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n"),
       {"OFFICE.RES: holds 2 records; .CUR counts 0 games played"}},
      {"more games counted than the pool has",
       put("OFFICE.CUR", "4,6,4,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n"),
       {"OFFICE.CUR record 1: counts 4 games played; the pool has 3 games",
        "OFFICE.RES: holds 2 records; .CUR counts 4 games played"}},
      {"a record naming another pool",
       put("OFFICE.CUR", "4,6,2,\"OTHER\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n"),
       {"OFFICE.CUR record 1: names the pool OTHER, not OFFICE"}},
      {"no standings file",
       remove("OFFICE.STA"),
       {"OFFICE.STA: is missing; .CUR counts 2 games played"}},
      {"a participant left out of the standings",
       put("OFFICE.STA", "1,3,1,5\r\n3,2,3,3\r\n2,0,3,3\r\n"),
       {"OFFICE.STA: holds 3 records; the pool has 4 participants"}},
      {"two places exchanged",
       put("OFFICE.STA", "1,3,1,5\r\n2,0,3,3\r\n3,2,3,3\r\n4,0,4,2\r\n"),
       {"OFFICE.STA record 2: reads participant 2 with 0 scored, 3 lost, 3 best possible; the "
        "results give participant 3 with 2 scored, 3 lost, 3 best possible",
        "OFFICE.STA record 3: reads participant 3 with 2 scored, 3 lost, 3 best possible; the "
        "results give participant 2 with 0 scored, 3 lost, 3 best possible"}},
      {"one total off",
       put("OFFICE.STA", "1,3,1,5\r\n3,2,3,3\r\n2,0,3,3\r\n4,0,5,2\r\n"),
       {"OFFICE.STA record 4: reads participant 4 with 0 scored, 5 lost, 2 best possible; the "
        "results give participant 4 with 0 scored, 4 lost, 2 best possible"}},
      {"standings cut short",
       put("OFFICE.STA", "1,3,1,5\r\n3,2,3,3\r\n2,0"),
       {"OFFICE.STA: ends inside record 3, after 2 of its 4 integers"}},
      // A store never counts as damage: one whose marker was cut short while written never
      // counted as done, and the files are as before it.
      {"a marker cut short while written, with its copy",
       [](MemoryFileSystem& files) {
         // The marker names .RES as a file being replaced.
         files.Put("STORE.JNL", "OFFICE.RES\n");
         // The copy holds one record where .RES has two. If the check took the copy for the stored
         // file, it would report 1 record against 2 games counted, so the empty list shows that
         // .RES itself was read.
         files.Put("OFFICE.RES.new", "1,2,4\r\n");
       },
       {}},
      {"picks that do not load",
       put("OFFICE.DAT", "\"ALPHA\",\"ALP\"\r\n"),
       {"OFFICE.DAT: does not load: error 62 at 1023: no field left at byte 15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file system for each case, so that a file removed or overwritten by one is whole again
    // for the next.
    MemoryFileSystem files;
    testing::PutFiles(files, stored);
    c.spoil(files);
    // EXPECT and not ASSERT, so that one failing case does not hide those after it; the trace
    // above tells which it was.
    EXPECT_EQ(CheckedLines(files), c.expected);
  }
}

// While .CUR counts no game, the check asks for neither .RES nor .STA, and a pool just written
// must give no line.
TEST(CheckPoolTest, AFreshPoolAgrees) {
  MemoryFileSystem files;
  SmallPool().WriteTo(files);
  EXPECT_EQ(CheckedLines(files), std::vector<std::string>{});
}

// A writer goes on with what the check loaded: it must be the pool the one loading sequence gives
// and, for files that agree, the totals and order .STA holds.
TEST(CheckAndLoadPoolTest, LoadsWhatTheOnePathLoads) {
  MemoryFileSystem files;
  // All three games are stored, out of game order: game 2 won by its second team, then game 1
  // tied, then game 3. This way the test also covers results whose order in .RES is not that of
  // the games.
  testing::PutFiles(files, testing::StoredByModule(SmallPool(), {{4}, {1, true}, {5}}));
  // The snapshot is gone at the end of this statement, while checked is used to the end of the
  // test: what the check hands on must not depend on the files it was read from.
  CheckedPool checked = CheckAndLoadPool(*ReadPoolFiles(files, "OFFICE"));
  // Must hold before anything is compared, since the replayed standings equal those of .STA only
  // when the files agree. The comparison takes in rebuildMends as well as the text.
  ASSERT_EQ(checked.disagreements, std::vector<Disagreement>{});
  // Takes the order from the file, so the comparison at the end sets the check's replay against
  // what the module stored and not against another replay.
  StoredPool loaded =
      OpenPoolToRead(files, "OFFICE", {.totals = true, .order = StandingsOrder::kFromFile});

  // ASSERT, because the lines after it read through the pointer and a null one would end the whole
  // test program.
  ASSERT_NE(checked.pool, nullptr);
  EXPECT_EQ(checked.pool->gamesPlayed, 3);
  EXPECT_EQ(checked.pool->poolName, loaded.pool->poolName);
  EXPECT_EQ(checked.pool->results, loaded.pool->results);
  EXPECT_EQ(checked.pool->picks, loaded.pool->picks);
  EXPECT_EQ(checked.pool->pickValue, loaded.pool->pickValue);
  EXPECT_EQ(checked.pool->participantName, loaded.pool->participantName);
  ASSERT_NE(checked.standings, nullptr);
  EXPECT_EQ(checked.standings->pointsScored, loaded.totals->pointsScored);
  EXPECT_EQ(checked.standings->pointsLost, loaded.totals->pointsLost);
  EXPECT_EQ(checked.standings->bestPossible, loaded.totals->bestPossible);
  // Compares the places as well as the totals: the same totals in another order would be a
  // different .STA.
  EXPECT_EQ(checked.standings->standingsOrder, loaded.totals->standingsOrder);
}

// Nothing is handed on that the check could not load whole.
TEST(CheckAndLoadPoolTest, HandsOnNoPoolWhoseFilesDoNotLoad) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> spoil;
    // Whether the pointer must be set, not whether the pool is in order: with .RES cut short the
    // pool is still handed on, its results filled as far as they read.
    bool pool;
    // Never true without pool, since the replay needs both .CUR and .DAT loaded.
    bool standings;
  };
  // One case for each place where the check stops: before the pool is handed over, and after it
  // but before the replay. The cut .RES is the stored one without its last field and line end, so
  // record 1 is still whole.
  const Case cases[] = {
      {"no .DAT", [](MemoryFileSystem& files) { files.Remove("OFFICE.DAT", 0); }, false, false},
      {".RES cut short", [](MemoryFileSystem& files) { files.Put("OFFICE.RES", "1,2,4\r\n3,4"); },
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    testing::PutFiles(files, testing::StoredByModule(SmallPool(), {{1}, {3, true}}));
    c.spoil(files);
    CheckedPool checked = CheckAndLoadPool(*ReadPoolFiles(files, "OFFICE"));
    // Whatever is held back must also be told, or a writer would find a null pointer and no reason
    // for it.
    EXPECT_FALSE(checked.disagreements.empty());
    EXPECT_EQ(checked.pool != nullptr, c.pool);
    EXPECT_EQ(checked.standings != nullptr, c.standings);
  }
}

}  // namespace
}  // namespace scorvane::weekops
