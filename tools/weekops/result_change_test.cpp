/*
 * Exercises correcting a stored result, undoing the last one and rebuilding the standings, on
 * pools held in a test file system. A pool is set up with StoredByModule from a list of results,
 * the operation runs, and the complete set of files is compared with what StoredByModule gives for
 * the list that should result. The journal is taken out of such comparisons, because the expected
 * files have none, and is read separately where its content matters. Refusals are checked by their
 * full text and by files that stay as they were. Two tests make file operations fail, to show that
 * a cut replacement is undone or completed.
 */
#include "weekops/result_change.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "pool/stored_pool.h"
#include "support/failing_file_system.h"
#include "support/refusal_of.h"
#include "support/stored_games.h"
#include "weekops/pool_check.h"
#include "weekops/result_lines.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::PoolBuilder;
using testing::Files;
using testing::GameResult;
using testing::StoredByModule;
using testing::WithoutJournal;

// 28 teams, 20 participants, the builder's picks.
const PoolBuilder kPool;

// A correction writes the files the module writes when the corrected results are entered in
// their order, byte for byte.
TEST(CorrectResultTest, WritesWhatTheModuleStoresForTheCorrectedSequence) {
  // `entered` and `corrected` are whole sequences in stored order, not just the game at hand, so a
  // correction that moved its result to the end would fail. An entry is the team typed, with true
  // for a tie.
  struct Case {
    const char* name;
    std::vector<GameResult> entered;
    int game;
    const char* given;
    std::vector<GameResult> corrected;
  };
  // In the first case game 1 is stored second, so {1} becomes {2} in that same place. In the last
  // one, {6, true} and "TIE" are the same outcome, yet ResultForGame puts team 5 first, so the
  // stored record differs and the correction still counts as a change.
  const Case cases[] = {
      {"the other team of a game in the middle",
       {{8}, {1}, {28}, {13}},
       1,
       "2",
       {{8}, {2}, {28}, {13}}},
      {"a win becomes a tie", {{8}, {1}, {28}, {13}}, 14, "tie", {{8}, {1}, {27, true}, {13}}},
      {"a tie becomes a win, by the team's name", {{6, true}, {10}}, 3, "TEAM 5", {{5}, {10}}},
      {"by the short name in lower case", {{3}, {9}}, 2, "t4", {{4}, {9}}},
      {"the result stored last", {{3}, {9}, {12}}, 6, "11", {{3}, {9}, {11}}},
      {"a tie entered from the even team is stored from the odd one",
       {{9}, {6, true}},
       3,
       "TIE",
       {{9}, {5, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new file system for each case, since a correction left in place would change the starting
    // point of the next one.
    testing::FailingFileSystem files;
    testing::PutFiles(files, StoredByModule(kPool, c.entered));
    ResultChange change = CorrectResult(files, kPool.name, c.game, c.given);
    EXPECT_TRUE(change.changed);
    // Comparing complete sets also catches a file left behind or removed by mistake, not just
    // wrong bytes in .RES, .STA or .CUR.
    EXPECT_EQ(WithoutJournal(files.files(), kPool.name), StoredByModule(kPool, c.corrected));
  }
}

TEST(UndoLastResultTest, WritesWhatTheModuleStoresWithoutTheLastResult) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(kPool, {{8}, {1, true}, {28}}));
  ResultChange change = UndoLastResult(files, kPool.name);
  // Teams are paired odd with even, so team 28 plays team 27 in game 28 / 2 = 14.
  EXPECT_EQ(change.game, 14);
  EXPECT_EQ(change.before, "TEAM 28 defeated TEAM 27");
  EXPECT_EQ(WithoutJournal(files.files(), kPool.name), StoredByModule(kPool, {{8}, {1, true}}));
}

// The small pool (six teams, four participants): after team 1's win and the tie of game 2 the
// standings are PLAYER 1, 3, 2, 4; with team 2 winning game 1 instead they are PLAYER 4, 2, 1, 3.
using scorvane::testing::SmallPool;

TEST(CorrectResultTest, TellsTheOldAndNewResultAndEveryPlaceThatMoved) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  ResultChange change = CorrectResult(files, "OFFICE", 1, "TEAM 2");
  EXPECT_EQ(change.game, 1);
  EXPECT_EQ(change.before, "TEAM 1 defeated TEAM 2");
  EXPECT_EQ(change.after, "TEAM 2 defeated TEAM 1");
  // A row holds the participant's number and name, the place before and after, then the points
  // before and after: PLAYER 4 goes from place 4 to 1 and from 0 to 3 points. The rows are ordered
  // by new place.
  EXPECT_EQ(change.places, (std::vector<PlaceChange>{{4, "PLAYER 4", 4, 1, 0, 3},
                                                     {2, "PLAYER 2", 3, 2, 0, 1},
                                                     {1, "PLAYER 1", 1, 3, 3, 0},
                                                     {3, "PLAYER 3", 2, 4, 2, 0}}));
}

TEST(CorrectResultTest, TheSameResultAgainWritesNothing) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  // Taken after the set-up, so that the log is searched from the first operation of the correction
  // itself.
  const int before = files.operations();
  ResultChange change = CorrectResult(files, "OFFICE", 2, "tie");
  EXPECT_FALSE(change.changed);
  // The words of the result are filled in even when nothing changes, because ChangeLines needs
  // them to say "already ...".
  EXPECT_EQ(change.after, "TEAM 3 tied with TEAM 4");
  // The log is searched because comparing the files would not show a rewrite with the same bytes.
  // Other operations, such as reading the pool, are expected; rfind with position 0 tests whether
  // the entry starts with the given word.
  for (int i = before; i < files.operations(); ++i) {
    const std::string& operation = files.log()[static_cast<size_t>(i)];
    for (const char* kind : {"write ", "rename ", "remove "}) {
      EXPECT_NE(operation.rfind(kind, 0), 0u) << operation;
    }
  }
}

// What cannot be corrected is refused with the files untouched.
TEST(CorrectResultTest, RefusesWhatCannotBeCorrected) {
  struct Case {
    const char* name;
    int game;
    const char* given;
    const char* message;
  };
  // The given text is resolved before the stored result is looked up, so the case without a result
  // needs "5", a valid team of game 3, to reach its refusal. "3" and "team 6" both belong to
  // another game, but only the name is answered with the game it belongs to; the bare number is
  // simply neither team.
  const Case cases[] = {
      {"no game 0", 0, "1", "the pool has games 1 to 3, not game 0"},
      {"no game beyond the pool", 4, "7", "the pool has games 1 to 3, not game 4"},
      {"a game without a result", 3, "5",
       "game 3 (5 TEAM 5, 6 TEAM 6) has no stored result; results are entered in the module"},
      {"a team of another game", 1, "3",
       "\"3\" is neither team of game 1 (1 TEAM 1, 2 TEAM 2) nor \"tie\""},
      {"a name of no team, the closer of the game's suggested", 2, "TEAM 33",
       "\"TEAM 33\" is neither team of game 2 (3 TEAM 3, 4 TEAM 4) nor \"tie\"; did you mean "
       "TEAM 3?"},
      {"a team of another game by its name", 2, "team 6",
       "\"team 6\" is team 6 (TEAM 6) of game 3, not a team of game 2 (3 TEAM 3, 4 TEAM 4)"},
      {"an empty result", 2, "", "\"\" is neither team of game 2 (3 TEAM 3, 4 TEAM 4) nor \"tie\""},
  };
  const Files stored = StoredByModule(SmallPool(), {{1}, {3, true}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FailingFileSystem files;
    testing::PutFiles(files, stored);
    std::optional<Refusal> refusal =
        testing::RefusalOf([&] { CorrectResult(files, "OFFICE", c.game, c.given); });
    // Must be an ASSERT: the next line dereferences the refusal, which is empty when the call went
    // through.
    ASSERT_TRUE(refusal) << "not refused";
    EXPECT_EQ(std::string(refusal->what()), c.message);
    // The sets are compared with nothing taken out, so a refusal that added a line to the journal
    // would fail here too.
    EXPECT_EQ(files.files(), stored);
  }
}

// Game 2's second team is named "3": "3" could be either team of the game; "#3" is the number.
TEST(CorrectResultTest, ANumberThatIsAlsoATeamsNameIsRefusedUnlessMarked) {
  PoolBuilder builder = SmallPool();
  builder.teamNames = {"TEAM 1", "TEAM 2", "TEAM 3", "3", "TEAM 5", "TEAM 6"};
  const Files stored = StoredByModule(builder, {{1}, {3, true}});
  testing::FailingFileSystem files;
  testing::PutFiles(files, stored);
  std::optional<Refusal> refusal =
      testing::RefusalOf([&] { CorrectResult(files, "OFFICE", 2, "3"); });
  ASSERT_TRUE(refusal) << "not refused";
  EXPECT_EQ(std::string(refusal->what()),
            "\"3\" could be team 3 (TEAM 3) or team 4 (3); write #3 for team 3 or #4 for team 4");
  EXPECT_EQ(files.files(), stored);
  // Both calls work on the same files. The first turns the stored tie into a win of team 3, and
  // the second replaces that win by one of team 4, whose name is "3".
  EXPECT_EQ(CorrectResult(files, "OFFICE", 2, "#3").after, "TEAM 3 defeated 3");
  EXPECT_EQ(CorrectResult(files, "OFFICE", 2, "#4").after, "3 defeated TEAM 3");
}

TEST(CorrectResultTest, RefusesAPoolWhoseFilesDisagree) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  // Only the last record is wrong: participant 4 has 5 lost where the results give 4. The refusal
  // must therefore list that one record.
  files.Put("OFFICE.STA", "1,3,1,5\r\n3,2,3,3\r\n2,0,3,3\r\n4,0,5,2\r\n");
  const Files spoiled = files.files();
  // The unary plus turns each lambda into a plain function pointer; without it the two would have
  // different types and could not share one list. RebuildStandings is not among them, as it does
  // not demand that the files agree.
  for (auto operation : {+[](FileSystem& f) { CorrectResult(f, "OFFICE", 1, "2"); },
                         +[](FileSystem& f) { UndoLastResult(f, "OFFICE"); }}) {
    std::optional<Refusal> refusal = testing::RefusalOf([&] { operation(files); });
    ASSERT_TRUE(refusal) << "not refused";
    EXPECT_EQ(std::string(refusal->what()),
              "the pool's files disagree; nothing was changed:\n"
              "  OFFICE.STA record 4: reads participant 4 with 0 scored, 5 lost, 2 best "
              "possible; the results give participant 4 with 0 scored, 4 lost, 2 best possible");
    EXPECT_EQ(files.files(), spoiled);
  }
}

// Undoing the only result leaves the pool as set-up left it: no .RES, no .STA.
TEST(UndoLastResultTest, TheOnlyResultUndoneLeavesNoResultsOrStandings) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(kPool, {{8, true}}));
  UndoLastResult(files, kPool.name);
  EXPECT_EQ(WithoutJournal(files.files(), kPool.name), StoredByModule(kPool, {}));
}

// While the module (or another command) has the pool open, nothing is written.
TEST(CorrectResultTest, RefusedWhileAnotherProgramHoldsThePool) {
  const Files stored = StoredByModule(SmallPool(), {{1}, {3, true}});
  for (auto operation : {+[](FileSystem& f) { CorrectResult(f, "OFFICE", 1, "2"); },
                         +[](FileSystem& f) { UndoLastResult(f, "OFFICE"); },
                         +[](FileSystem& f) { RebuildStandings(f, "OFFICE"); }}) {
    testing::FailingFileSystem files;
    testing::PutFiles(files, stored);
    files.Put("OFFICE.STA", "4,0,4,2\r\n");  // so that a rebuild would write
    const Files spoiled = files.files();
    PoolLock module = LockPool(files, "OFFICE", 0);
    // The spoilt .STA would make a correction or an undo refuse the pool for disagreeing files.
    // Expecting PoolInUse shows that the lock is tried before the files are checked.
    EXPECT_THROW(operation(files), PoolInUse);
    EXPECT_EQ(files.files(), spoiled);
  }
}

TEST(UndoLastResultTest, RefusesWhenNoResultIsStored) {
  testing::FailingFileSystem files;
  SmallPool().WriteTo(files);
  files.Remove("TRANSFER", 0);
  const Files fresh = files.files();
  // Stored results start at index 1, so with a count of 0 there is no last entry to read;
  // UndoLastResult has to refuse before it looks one up.
  EXPECT_THROW(UndoLastResult(files, "OFFICE"), Refusal);
  EXPECT_EQ(files.files(), fresh);
}

// A correction that fails at any of its file operations leaves, once the next start has
// recovered, the pool wholly as before or wholly as after it.
TEST(CorrectResultTest, AFailureAtAnyFileOperationLeavesThePoolBeforeOrAfter) {
  const Files before = StoredByModule(kPool, {{8}, {1}, {28}});
  const Files after = StoredByModule(kPool, {{8}, {2}, {28}});
  int leftBefore = 0, leftAfter = 0;
  // The loop has no fixed end: it stops at the first run that makes fewer than n operations. File
  // operations added to the correction later are thus covered without changing a number here.
  for (int n = 1;; ++n) {
    testing::FailingFileSystem files;
    testing::PutFiles(files, before);
    files.FailOperation(n, EIO);
    try {
      // Whether the failure reaches the caller is not tested; what counts is the state of the
      // files, judged after recovery.
      CorrectResult(files, kPool.name, 1, "2");
    } catch (const NumberedError&) {
    }
    if (files.operations() < n) break;  // the n-th operation is past the last one
    FinishCutStore(files, kPool.name);
    Files left = WithoutJournal(files.files(), kPool.name);
    leftBefore += left == before;
    leftAfter += left == after;
    EXPECT_TRUE(left == before || left == after) << "failing operation " << n;
    // The journal of a pool from before it starts with the correction, or not at all.
    std::optional<Journal> journal = LoadJournal(files, kPool.name);
    // The journal is written in the same step as the results, so it must exist exactly when the
    // correction took effect.
    EXPECT_EQ(journal.has_value(), left == after) << "failing operation " << n;
    if (journal) {
      EXPECT_EQ(journal->entries.size(), 1u) << "failing operation " << n;
    }
    EXPECT_EQ(JournalDisagreements(files, kPool.name), std::vector<Disagreement>{})
        << "failing operation " << n;
  }
  // Failures before the marker undo the correction, failures after it are completed.
  EXPECT_GT(leftBefore, 0);
  // The two counters keep the loop from passing for nothing: if the failures had no effect, every
  // run would end as `after` and leftBefore would stay 0.
  EXPECT_GT(leftAfter, 0);
}

// A correction cut short once its marker was written is completed before the next write reads
// the pool, as the module's start completes it.
TEST(UndoLastResultTest, CompletesACorrectionCutShortFirst) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(kPool, {{8}, {1}, {28}}));
  files.FailOperation(testing::FailingFileSystem::Op::kRename, 1, EIO);
  EXPECT_THROW(CorrectResult(files, kPool.name, 1, "2"), NumberedError);
  // Makes sure the cut came after the marker was written. Before it, the correction would be
  // dropped and the undo would rightly leave {8}, {1}.
  ASSERT_TRUE(files.Exists(kStoreMarker));

  UndoLastResult(files, kPool.name);
  // {1} has become {2} by completing the correction, and only then was {28} removed as the last
  // result.
  EXPECT_EQ(WithoutJournal(files.files(), kPool.name), StoredByModule(kPool, {{8}, {2}}));
}

TEST(RebuildStandingsTest, RewritesStandingsAndCountFromTheStoredResults) {
  // One file of a pool storing {1}, {3, true} is replaced by `bytes`, or removed when `bytes` is
  // nullptr; `expected` is the sequence that .RES then holds.
  struct Case {
    const char* name;
    const char* file;
    const char* bytes;
    std::vector<GameResult> expected;
    bool dropMissing = false;  // results lost, counted away as asked
  };
  // .RES decides in each case. With the appended record it holds 3 against a count of 2, which
  // needs no permission; with a record or the whole file gone it holds fewer than 2, so those
  // cases set dropMissing.
  const Case cases[] = {
      {"a winner edited by hand", "OFFICE.RES", "2,1,4\r\n3,4,7\r\n", {{2}, {3, true}}},
      {"a record appended by hand",
       "OFFICE.RES",
       "1,2,4\r\n3,4,7\r\n6,5,4\r\n",
       {{1}, {3, true}, {6}}},
      {"a record removed by hand", "OFFICE.RES", "1,2,4\r\n", {{1}}, true},
      {"standings spoilt", "OFFICE.STA", "4,0,4,2\r\n", {{1}, {3, true}}},
      {"a count spoilt",
       "OFFICE.CUR",
       "4,6,1,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n",
       {{1}, {3, true}}},
      {"the results file removed by hand", "OFFICE.RES", nullptr, {}, true},
      {"a record naming another pool",
       "OFFICE.CUR",
       "4,6,2,\"OTHER\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n",
       {{1}, {3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FailingFileSystem files;
    testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
    if (c.bytes != nullptr) {
      files.Put(c.file, c.bytes);
    } else {
      files.Remove(c.file, 0);
    }
    Rebuilt rebuilt = RebuildStandings(files, "OFFICE", c.dropMissing);
    EXPECT_TRUE(rebuilt.changed);
    EXPECT_EQ(rebuilt.gamesPlayed, static_cast<int>(c.expected.size()));
    EXPECT_EQ(WithoutJournal(files.files(), kPool.name), StoredByModule(SmallPool(), c.expected));
    // Without agreeing files, the next correction or undo would refuse the rebuilt pool.
    EXPECT_EQ(CheckPool(files, "OFFICE"), std::vector<Disagreement>{});
  }
}

// The journal tells the places that move from those .STA held to those the results give.
TEST(RebuildStandingsTest, TheJournalTellsThePlacesThatMovedFromTheStoredStandings) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  // Only .RES changes: .STA still has the standings from team 1's win, which gives the places
  // "before" in the journal, and the count stays 2.
  files.Put("OFFICE.RES", "2,1,4\r\n3,4,7\r\n");
  RebuildStandings(files, "OFFICE", false, "game 1 was misread");
  std::optional<Journal> journal = LoadJournal(files, "OFFICE");
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->entries.size(), 1u);
  const JournalEntry& entry = journal->entries[0];
  EXPECT_EQ(entry.command, "rebuild");
  EXPECT_EQ(entry.change, ".STA and .CUR rewritten from .RES: 2 games played, .CUR counted 2");
  EXPECT_EQ(entry.reason, "game 1 was misread");
  EXPECT_EQ(entry.places,
            (std::vector<std::string>{
                "PLAYER 4: 4 -> 1, 0 -> 3 points", "PLAYER 2: 3 -> 2, 0 -> 1 point",
                "PLAYER 1: 1 -> 3, 3 -> 0 points", "PLAYER 3: 2 -> 4, 2 -> 0 points"}));
  // The entry records the complete sequence of results, including the unchanged tie.
  EXPECT_EQ(entry.results, (std::vector<ResultEntry>{{2, 1, kResultWon}, {3, 4, kResultTied}}));
}

TEST(RebuildStandingsTest, RefusesResultsThatAreNoGamesOfThePool) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  // Both records name teams of game 1, and there are two of them as .CUR counts, so the repeated
  // game is the sole reason to refuse.
  files.Put("OFFICE.RES", "1,2,4\r\n2,1,4\r\n");
  const Files spoiled = files.files();
  std::optional<Refusal> refusal = testing::RefusalOf([&] { RebuildStandings(files, "OFFICE"); });
  ASSERT_TRUE(refusal) << "not refused";
  EXPECT_EQ(std::string(refusal->what()),
            "the stored results cannot be replayed; nothing was changed:\n"
            "  OFFICE.RES record 2: game 1 already has its result in record 1");
  EXPECT_EQ(files.files(), spoiled);
}

// Results that .CUR counts and .RES does not hold were lost, not miscounted: unless asked to, a
// rebuild does not count them away.
TEST(RebuildStandingsTest, RefusesToDropResultsThatCurCounts) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: .RES removed
    const char* refusal;
  };
  const Case cases[] = {
      {"no .RES", nullptr, "OFFICE.RES is missing"},
      {"an empty .RES", "", "OFFICE.RES holds no result"},
      {"one record left", "1,2,4\r\n", "OFFICE.RES holds only 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FailingFileSystem files;
    testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
    if (c.bytes != nullptr) {
      files.Put("OFFICE.RES", c.bytes);
    } else {
      files.Remove("OFFICE.RES", 0);
    }
    const Files spoiled = files.files();
    std::optional<Refusal> refusal = testing::RefusalOf([&] { RebuildStandings(files, "OFFICE"); });
    ASSERT_TRUE(refusal) << "not refused";
    EXPECT_EQ(std::string(refusal->what()),
              std::string("OFFICE.CUR counts 2 games played, but ") + c.refusal +
                  "; nothing was changed. Put back OFFICE.RES from a copy, or run rebuild "
                  "--drop-missing to count only the results it holds");
    EXPECT_EQ(files.files(), spoiled);
  }
}

TEST(RebuildStandingsTest, APoolThatAgreesIsLeftAsItIs) {
  testing::FailingFileSystem files;
  testing::PutFiles(files, StoredByModule(SmallPool(), {{1}, {3, true}}));
  const Files stored = files.files();
  Rebuilt rebuilt = RebuildStandings(files, "OFFICE");
  EXPECT_FALSE(rebuilt.changed);
  EXPECT_EQ(rebuilt.gamesPlayed, 2);
  // No journal is started either: a pool that has none is not taken as behind its journal.
  EXPECT_EQ(files.files(), stored);
}

}  // namespace
}  // namespace scorvane::weekops
