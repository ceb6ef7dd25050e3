// Storing a game must never lose or mix a pool: whatever moment a store is cut short at, by a
// failing disk or by a crash, the next start finds the pool's files all as before the game or
// all as after it.
#include "results/store_results.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "app/run_program.h"
#include "app/start_up.h"
#include "base/error.h"
#include "console/printer_channel.h"
#include "console/printer_sink.h"
#include "pool/memory_file_system.h"
#include "pool/pool_journal.h"
#include "results/results_update.h"
#include "support/headless_terminal.h"
#include "support/pool_builder.h"
#include "support/screen_text.h"
#include "support/test_program.h"

namespace scorvane {
namespace {

using Files = std::map<std::string, std::string>;

// The files but the journal, whose lines carry the time they were written.
Files WithoutJournal(Files files) {
  files.erase("OFFICE.LOG");
  return files;
}

// One run of the program on the given files, as the companion program starts it.
struct Session : testing::TestProgram {
  explicit Session(const Files& start) {
    for (const auto& [name, bytes] : start) files.Put(name, bytes);
    files.Put("TRANSFER", testing::FiveParticipants().TransferBytes());
  }
  void StartUpThenStoreGame(const char* team) {
    StartUp(program);
    StoreGame(team);
  }
  void StoreGame(const char* team) {
    terminal.TypeLine("HOYBSZC");
    terminal.TypeLine(team);
    terminal.TypeLine("Y");
    terminal.TypeLine("N");
    RunResultsUpdate(program);
  }
  Files PoolFiles() const {
    Files pool = files.files();
    pool.erase("TRANSFER");
    return pool;
  }
  // The journal's lines, each a store of a game, with the stored results after it.
  std::vector<std::string> JournalResults() {
    std::vector<std::string> lines;
    for (const JournalEntry& entry : LoadJournal(files, "OFFICE").value_or(Journal{}).entries) {
      EXPECT_EQ(entry.command, "module");
      lines.push_back(entry.results ? ResultsText(*entry.results) : "?");
    }
    return lines;
  }
};

class StoreResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two games stored; the third, team 3 over team 4, is the one cut short.
    MemoryFileSystem setup;
    testing::FiveParticipants().WriteTo(setup);
    Session first(setup.files());
    first.StartUpThenStoreGame("8");
    Session second(first.PoolFiles());
    second.StartUpThenStoreGame("2");
    before = second.PoolFiles();

    Session third(before);
    StartUp(third.program);
    operationsAtStart = third.files.operations();
    third.StoreGame("3");
    operationsOfUpdate = third.files.operations() - operationsAtStart;
    after = third.PoolFiles();
    ASSERT_NE(after.at("OFFICE.RES"), before.at("OFFICE.RES"));
    ASSERT_EQ(after.size(), before.size());
  }

  // Starts again on what the interrupted run left, and tells which pool it finds.
  std::string PoolAtNextStart(const Files& left) {
    Session next(left);
    StartUp(next.program);
    Files found = WithoutJournal(next.PoolFiles());
    const std::vector<std::string> journal = next.JournalResults();
    if (found == WithoutJournal(before)) {
      EXPECT_EQ(journal, (std::vector<std::string>{"8>7", "8>7 2>1"}));
      EXPECT_EQ(next.program.pool.gamesPlayed, 2);
      // Still usable: the same game stores to exactly the files of an uninterrupted store.
      next.StoreGame("3");
      EXPECT_EQ(WithoutJournal(next.PoolFiles()), WithoutJournal(after));
      return "before";
    }
    if (found == WithoutJournal(after)) {
      EXPECT_EQ(next.program.pool.gamesPlayed, 3);
      EXPECT_EQ(journal, (std::vector<std::string>{"8>7", "8>7 2>1", "8>7 2>1 3>4"}));
      return "after";
    }
    return "mixed";
  }

  Files before, after;
  int operationsAtStart = 0;
  int operationsOfUpdate = 0;
};

TEST_F(StoreResultsTest, ResultsAreWrittenFromMemoryNotAppendedToTheFile) {
  // Another program added a game to .RES after this one loaded the pool: storing writes the games
  // this program counts, the same bytes as an uninterrupted store, and nothing of the stranger's.
  Session session(before);
  StartUp(session.program);
  session.files.Put("OFFICE.RES", before.at("OFFICE.RES") + "5,6,4\r\n");
  session.StoreGame("3");
  EXPECT_EQ(WithoutJournal(session.PoolFiles()), WithoutJournal(after));
}

TEST_F(StoreResultsTest, AFailingDiskAtAnyOperationLeavesThePoolWhole) {
  std::map<std::string, int> outcomes;
  for (int errnoValue : {ENOSPC, EIO}) {
    for (int n = 1; n <= operationsOfUpdate; ++n) {
      SCOPED_TRACE("operation " + std::to_string(n) + ", errno " + std::to_string(errnoValue));
      Session run(before);
      StartUp(run.program);
      run.files.FailOperation(n, errnoValue);
      try {
        run.StoreGame("3");
        ADD_FAILURE() << "no error";
      } catch (const NumberedError& failure) {
        EXPECT_EQ(failure.number(), DiskErrorFromErrno(errnoValue));
      }
      EXPECT_EQ(run.program.pool.gamesPlayed, 2);  // memory does not claim the game stored
      std::string outcome = PoolAtNextStart(run.PoolFiles());
      EXPECT_NE(outcome, "mixed") << run.files.log().back();
      ++outcomes[outcome];
    }
  }
  // Failures before the marker leave the old pool, failures after it the new one.
  EXPECT_GT(outcomes["before"], 0);
  EXPECT_GT(outcomes["after"], 0);
}

TEST_F(StoreResultsTest, ACrashAtAnyOperationLeavesThePoolWhole) {
  std::map<std::string, int> outcomes;
  for (int n = 1; n <= operationsOfUpdate; ++n) {
    SCOPED_TRACE("crash at operation " + std::to_string(n));
    Session run(before);
    StartUp(run.program);
    run.programFiles.CrashAt(n);
    EXPECT_THROW(run.StoreGame("3"), testing::Crash);
    std::string outcome = PoolAtNextStart(run.PoolFiles());
    EXPECT_NE(outcome, "mixed");
    ++outcomes[outcome];
  }
  EXPECT_GT(outcomes["before"], 0);
  EXPECT_GT(outcomes["after"], 0);
}

TEST_F(StoreResultsTest, ProgressTextsAreShownBeforeTheDiskIsWritten) {
  Session run(before);
  testing::RowHistory shownRow10(10);  // row 10 of each screen shown
  run.terminal.OnPresent([&](const Screen& screen) { shownRow10.Note(screen); });
  std::vector<std::string> shownAtFirstWrite;
  run.programFiles.onWrite = [&] {
    if (shownAtFirstWrite.empty()) shownAtFirstWrite = shownRow10.texts();
  };
  run.StartUpThenStoreGame("3");
  using testing::RowOf;
  ASSERT_GE(shownAtFirstWrite.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(shownAtFirstWrite.end() - 3, shownAtFirstWrite.end()),
            (std::vector<std::string>{RowOf({{31, "CALCULATING TOTALS"}}), RowOf({{37, "SORTING"}}),
                                      RowOf({{33, "STORING RESULTS"}})}));
}

TEST_F(StoreResultsTest, ATerminationRequestDuringStoringLetsTheStoreFinish) {
  Session run(before);
  run.programFiles.onWrite = [&] { run.terminal.RequestStop(); };
  run.terminal.Type("3");
  run.terminal.TypeLine("HOYBSZC");
  run.terminal.TypeLine("3");
  run.terminal.TypeLine("Y");
  EXPECT_EQ(RunProgram(run.program), ProgramOutcome::kStopped);
  EXPECT_EQ(WithoutJournal(run.PoolFiles()), WithoutJournal(after));
}

}  // namespace
}  // namespace scorvane
