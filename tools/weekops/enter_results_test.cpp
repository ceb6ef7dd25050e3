/*
 * Checks EnterResults on a small in-memory pool of six teams, which make three games. A test puts
 * the starting files in place, hands EnterResults a function that supplies the results, and
 * compares the files left behind with those StoredByModule builds or with a copy taken before. The
 * journal is taken out of the comparison with StoredByModule's files, and one test reads it on its
 * own.
 */
#include <gtest/gtest.h>

#include <optional>

#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "pool/pool_lock.h"
#include "pool/tiebreak_file.h"
#include "support/refusal_of.h"
#include "support/stored_games.h"
#include "weekops/result_change.h"
#include "weekops/scores_file.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::Files;
using scorvane::testing::GameResult;
using scorvane::testing::StoredByModule;
using scorvane::testing::WithoutJournal;

// Six teams (TEAM 1 to TEAM 6, short T1 to T6), four participants.
using scorvane::testing::SmallPool;

// Gives back a function rather than results, because the sheet can be read only against a pool and
// its names, which are handed over when the function is called. The text is captured by value, so
// the function can outlive the argument it was made from.
ResultsGiven FromScores(const std::string& csv) {
  return [csv](const PoolData& pool, const common::ShownNames& names) {
    return ReadScoresFile(csv, "scores.csv", pool, names);
  };
}

// Stands for a single result typed on the command line. Messages about it name no file or row, as
// the refusals further down show.
ResultsGiven OneGame(int game, const std::string& result) {
  return [game, result](const PoolData& pool, const common::ShownNames&) {
    return std::vector<GivenResult>{
        {game, ResultForGame(pool, game, result), 0, {}, std::nullopt, {}}};
  };
}

// The files are those the module leaves when the results are entered in its results update one
// after another, in the order given, after those stored: byte for byte.
TEST(EnterResultsTest, StoresWhatTheModuleStoresForTheResultsInTheirOrder) {
  struct Case {
    const char* name;
    std::vector<GameResult> stored;
    ResultsGiven given;
    std::vector<GameResult> entered;  // as typed into the module after the stored ones
  };
  // A GameResult names the winning team by number, or with true either team of a tied game: {4} is
  // team 4 winning game 2, and {5, true} a tie in game 3. In the third case the sheet gives game 3
  // before game 2, and the expected list keeps that order. In the last case the stored tie was
  // entered from team 4 and is given again for game 2 as a whole, which counts as the same result,
  // so only team 2's win is new.
  const Case cases[] = {
      {"one game on a pool with none", {}, OneGame(2, "T4"), {{4}}},
      {"a tie on the command line", {{1}}, OneGame(3, "tie"), {{1}, {5, true}}},
      {"a file's rows in the file's order, equal points a tie",
       {{1}},
       FromScores("TEAM 6,10,TEAM 5,3\nT3,T4,tie\n"),
       {{1}, {6}, {3, true}}},
      {"a game stored with the same result passed over, a tie entered from either team",
       {{4, true}},
       FromScores("2,tie\n1,T2\n"),
       {{4, true}, {2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    testing::PutFiles(files, StoredByModule(SmallPool(), c.stored));
    ResultsEntered entered = EnterResults(files, "OFFICE", c.given, false);
    EXPECT_TRUE(entered.changed);
    // StoredByModule starts from a fresh pool each time, which is why entered repeats the stored
    // results before the new ones.
    EXPECT_EQ(WithoutJournal(files.files(), "OFFICE"), StoredByModule(SmallPool(), c.entered));
  }
}

TEST(EnterResultsTest, TellsWhatWasStoredAndSkippedAndThePlacesThatMoved) {
  // After team 6's win in game 3 the standings are PLAYER 2, 1, 4, 3; before it 1, 3, 2, 4.
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  // The sheet has no header, so its first result is row 1. Game 2 is already stored as a tie,
  // which leaves team 6's win as the only change.
  ResultsEntered entered = EnterResults(files, "OFFICE", FromScores("2,tie\nT6,T5,T6\n"), false);
  // The places are listed in their new order, each with the old place before the arrow: PLAYER 2
  // was third and is now first.
  EXPECT_EQ(EntryLines(entered, "OFFICE"),
            (std::vector<std::string>{"row 1, game 2: already TEAM 3 tied with TEAM 4; skipped",
                                      "row 2, game 3: stored TEAM 6 defeated TEAM 5",
                                      "places changed:", "  PLAYER 2: 3 -> 1", "  PLAYER 1: 1 -> 2",
                                      "  PLAYER 4: 4 -> 3", "  PLAYER 3: 2 -> 4"}));
}

// A sheet from a results site: games not played yet, rows between the games, and each game once
// for each of its teams.
TEST(EnterResultsTest, RowsWithoutAResultAndGamesGivenAgainAreSkippedAndSaid) {
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {}));
  // Here the header is row 1, so the results start at row 2. Row 3 is the game of row 2 seen from
  // the other team, with the points swapped to match. Row 6 does have points, 7 to 0, but its
  // status shows that the game is not over.
  ResultsEntered entered = EnterResults(files, "OFFICE",
                                        FromScores("Team,Opponent,Pts,Opp Pts,Status\n"
                                                   "T1,T2,21,17,Final\n"
                                                   "T2,T1,17,21,Final\n"
                                                   "Sunday,,,,\n"
                                                   "T3,T4,,,\n"
                                                   "T5,T6,7,0,Halftime\n"),
                                        false);
  const std::vector<std::string> lines = EntryLines(entered, "OFFICE");
  // Must stop the test when it fails, because begin() + 6 below would otherwise run past the end
  // of a shorter list.
  ASSERT_GE(lines.size(), 6u);
  // Only the lines about the rows and the heading after them are compared; the places themselves
  // are the concern of the test above.
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
            (std::vector<std::string>{
                "row 2, game 1: stored TEAM 1 defeated TEAM 2",
                "row 3, game 1: the same result as row 2; skipped", "row 4: names no game; skipped",
                "row 5, game 2: no score yet; skipped",
                "row 6, game 3: its status is \"Halftime\"; skipped", "places changed:"}));
  // Of the five rows only the first may leave a trace in the files: team 1's win in game 1.
  EXPECT_EQ(WithoutJournal(files.files(), "OFFICE"), StoredByModule(SmallPool(), {{1}}));
}

TEST(EnterResultsTest, ResultsStoredAlreadyChangeNothing) {
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  const Files stored = files.files();
  ResultsEntered entered = EnterResults(files, "OFFICE", FromScores("T1,T2,T1\n2,tie\n"), false);
  EXPECT_FALSE(entered.changed);
  // The files are compared whole, journal included, so a run that changes nothing must not add a
  // journal entry either.
  EXPECT_EQ(files.files(), stored);
  EXPECT_EQ(EntryLines(entered, "OFFICE").back(), "nothing changed");
}

// What cannot be entered is refused before anything is written.
TEST(EnterResultsTest, RefusesWhatCannotBeEnteredWritingNothing) {
  struct Case {
    const char* name;
    ResultsGiven given;
    bool tiebreak;
    const char* message;
  };
  // In the first case row 1 is a valid new result, yet it must not be stored once row 2 is
  // refused. Two cases give game 2 twice: once with different winners, once with team 3 winning
  // both times but by 10 to 7 and then 10 to 6, which is refused too. The last two ask for the
  // tiebreak: one names the winner of game 3 without points, the other has the points but a pool
  // that keeps no tiebreaker.
  const Case cases[] = {
      {"another result than the one stored", FromScores("T3,T4,T4\n1,T2\n"), false,
       "scores.csv, row 2: game 1 (1 TEAM 1, 2 TEAM 2) has TEAM 1 defeated TEAM 2 stored, not "
       "TEAM 2 defeated TEAM 1; nothing was stored (a stored result is changed with "
       "scorvane-pool correct 1 '#2')"},
      {"a tie where a win is stored", OneGame(1, "tie"), false,
       "game 1 (1 TEAM 1, 2 TEAM 2) has TEAM 1 defeated TEAM 2 stored, not TEAM 1 tied with "
       "TEAM 2; nothing was stored (a stored result is changed with scorvane-pool correct 1 "
       "tie)"},
      {"a game given twice with another result", FromScores("2,T3\nT5,T6,T5\nT3,7,T4,10\n"), false,
       "scores.csv, row 3: game 2 (3 TEAM 3, 4 TEAM 4) is given twice (also in row 1, with "
       "another result); nothing was stored"},
      {"a game given twice with other points", FromScores("T3,10,T4,7\nT4,6,T3,10\n"), false,
       "scores.csv, row 2: game 2 (3 TEAM 3, 4 TEAM 4) is given twice (also in row 1, with "
       "another result); nothing was stored"},
      {"the tiebreak without the last game's points", FromScores("3,T5\n"), true,
       "no points are given for the week's last game, game 3 (5 TEAM 5, 6 TEAM 6), so its total "
       "cannot be recorded; nothing was stored"},
      {"the tiebreak of a pool without a tiebreaker", FromScores("T5,20,T6,21\n"), true,
       "the pool OFFICE has no tiebreaker; its picks file had no last column \"Tiebreaker\" when "
       "it was created"},
  };
  // Each case starts with team 1's win in game 1 stored, which the first two cases contradict.
  const Files stored = StoredByModule(SmallPool(), {{1}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    testing::PutFiles(files, stored);
    std::optional<Refusal> refusal =
        testing::RefusalOf([&] { EnterResults(files, "OFFICE", c.given, c.tiebreak); });
    // Ends the test here if nothing was thrown, since the next check reads the refusal.
    ASSERT_TRUE(refusal) << "not refused";
    EXPECT_EQ(std::string(refusal->what()), c.message);
    EXPECT_EQ(files.files(), stored);
  }
}

// The last game's points make the total of the tiebreaker, recorded in the same step.
TEST(EnterResultsTest, RecordsTheLastGamesTotalWithTheResults) {
  // One guess for each of the four participants, and no total recorded yet.
  const std::string guesses = TiebreakFileBytes({{40, 38, 51, 45}, std::nullopt});
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}}));
  files.Put("OFFICE.TIE", guesses);
  ResultsEntered entered =
      EnterResults(files, "OFFICE", FromScores("T5,20,T6,21\nT3,T4,T3\n"), true);
  // The sheet gives game 3 before game 2, so team 6's win comes before team 3's.
  Files expected = StoredByModule(SmallPool(), {{1}, {6}, {3}});
  // The total is 20 + 21 = 41; the guesses themselves must stay as they were.
  expected["OFFICE.TIE"] = TiebreakFileBytes({{40, 38, 51, 45}, 41});
  EXPECT_EQ(WithoutJournal(files.files(), "OFFICE"), expected);
  EXPECT_EQ(EntryLines(entered, "OFFICE").back(),
            "the total points of the week's last game: 41 (in OFFICE.TIE)");
  // One line in the journal: both games and the total.
  std::optional<Journal> journal = LoadJournal(files, "OFFICE");
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->entries.size(), 1u);
  EXPECT_EQ(journal->entries[0].command, "enter");
  // The games stand in the order of the sheet, followed by the total and what was recorded before
  // it.
  EXPECT_EQ(journal->entries[0].change,
            "game 3: TEAM 6 defeated TEAM 5; game 2: TEAM 3 defeated TEAM 4; the last game's "
            "total points: 41, none recorded before");

  // Again: every game is stored and the total recorded, so nothing changes.
  const Files written = files.files();
  entered = EnterResults(files, "OFFICE", FromScores("T5,20,T6,21\n"), true);
  EXPECT_FALSE(entered.changed);
  EXPECT_EQ(files.files(), written);

  // Without --tiebreak the total is only told.
  files.Put("OFFICE.TIE", guesses);
  // Putting the guesses back has removed the recorded total, while game 3 is still stored. So the
  // total is the only thing left to tell, and the file must keep its old bytes.
  entered = EnterResults(files, "OFFICE", FromScores("T5,20,T6,21\n"), false);
  EXPECT_EQ(entered.unrecordedTotal, 41);
  EXPECT_EQ(files.Get("OFFICE.TIE"), guesses);
}

TEST(EnterResultsTest, RefusedWhileAnotherProgramHoldsThePool) {
  MemoryFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}}));
  const Files stored = files.files();
  // The lock stays in a variable so that it is held during the call below. Game 2 has no stored
  // result and T3 is one of its teams, so the lock is the only reason for EnterResults to refuse.
  PoolLock module = LockPool(files, "OFFICE", 0);
  EXPECT_THROW(EnterResults(files, "OFFICE", OneGame(2, "T3"), false), PoolInUse);
  EXPECT_EQ(files.files(), stored);
}

}  // namespace
}  // namespace scorvane::weekops
