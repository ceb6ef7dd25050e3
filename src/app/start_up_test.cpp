/*
 * Tests start-up on files held by the fixture, both alone and through the whole program.
 * PoolBuilder writes a complete pool with its TRANSFER file, and a test then alters or removes
 * what it is about. The StartUpTest cases mostly call StartUpPool and inspect the loaded pool,
 * while StartUpFailureTest runs to the recovery screen and checks the outcome, the error heading
 * and which files survived.
 */
#include "app/start_up.h"

#include <gtest/gtest.h>

#include "app/run_program.h"
#include "console/screen_pieces.h"
#include "support/failing_file_system.h"
#include "support/program_fixture.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;
using testing::ProgramFixture;

// The builder's fields must be set before WriteTo, which is when they reach the files.
class StartUpTest : public ProgramFixture {
 protected:
  PoolBuilder pool;
};

TEST_F(StartUpTest, LoadsThePoolNamedInTheHandOverFileAndDeletesIt) {
  pool.WriteTo(files);
  StartUpPool();
  EXPECT_EQ(ScreenLine(6), std::string(27, ' ') + "One moment please...");
  EXPECT_EQ(ScreenLine(9), std::string(27, ' ') + "LOADING OFFICE POOL DATA");
  EXPECT_EQ(Cell(9, 28), (Screen::Cell{'L', 14, 1}));
  EXPECT_EQ(console.poolColours(), (Colours{14, 1, 1}));
  EXPECT_FALSE(files.Exists("TRANSFER"));
  EXPECT_EQ(program.pool.participantCount, 20);
  EXPECT_EQ(program.pool.teamCount, 28);
  // Teams and participants are counted from 1, so index 28 is the last of 28 teams.
  EXPECT_EQ(program.pool.teamName[28], "TEAM 28");
  EXPECT_EQ(program.pool.participantName[20], "PLAYER 20");
}

// 6.5 goes down to 6 and 7.5 up to 8. The first is the telling one, as rounding halves up would
// give 7.
TEST_F(StartUpTest, ColoursRoundHalvesToEven) {
  pool.foreground = "6.5";
  pool.background = "1";
  pool.border = "7.5";
  pool.WriteTo(files);
  StartUpPool();
  EXPECT_EQ(console.poolColours(), (Colours{6, 1, 8}));
}

// OFFICE.CUR is given the record of OTHER, so the loading line, drawn from TRANSFER, still says
// OFFICE while the loaded pool is OTHER with 3 participants instead of 5.
TEST_F(StartUpTest, TheCurrentRecordNamesThePoolWhoseFilesAreRead) {
  PoolBuilder other;
  other.name = "OTHER";
  other.participants = 3;
  other.WriteTo(files);
  pool.participants = 5;
  pool.WriteTo(files);  // TRANSFER names OFFICE
  std::string current = files.Get("OTHER.CUR");
  files.Put("OFFICE.CUR", current);
  // With OTHER.CUR gone, the record can only have come from OFFICE.CUR.
  files.Remove("OTHER.CUR", 0);
  StartUpPool();
  EXPECT_EQ(ScreenLine(9), std::string(27, ' ') + "LOADING OFFICE POOL DATA");
  EXPECT_EQ(program.pool.poolName, "OTHER");
  EXPECT_EQ(program.pool.participantCount, 3);
}

TEST_F(StartUpTest, NothingButTheHandOverFileChanges) {
  // One counted game makes start-up read the .RES file, so the comparison below covers that file
  // as well.
  pool.gamesPlayed = 1;
  pool.WriteTo(files);
  files.Put("OFFICE.RES", "3,4,4\r\n");
  auto before = files.files();
  before.erase("TRANSFER");
  StartUpPool();
  EXPECT_EQ(files.files(), before);
  EXPECT_EQ(program.pool.results[1], (ResultEntry{3, 4, 4}));
}

// Through the whole program: the recovery screen, then a key ends it.
class StartUpFailureTest : public ProgramFixture {
 protected:
  PoolBuilder pool;
};

TEST_F(StartUpFailureTest, MissingFilesShowTheFileHandlingScreen) {
  struct Case {
    const char* name;
    const char* missing;
    int gamesPlayed;
    ProgramOutcome outcome;
  };
  const Case cases[] = {
      {"no hand-over file", "TRANSFER", 0, ProgramOutcome::kEndedWithoutHandOver},
      {"no current record", "OFFICE.CUR", 0, ProgramOutcome::kEndedOnError},
      {"no pool data", "OFFICE.DAT", 0, ProgramOutcome::kEndedOnError},
      {"no results while games are counted", "OFFICE.RES", 2, ProgramOutcome::kEndedOnError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own program and files, so no pool name or deleted file carries over from
    // the case before.
    testing::TestProgram fresh;
    HeadlessTerminal& term = fresh.terminal;
    testing::FailingFileSystem& disk = fresh.files;
    pool.gamesPlayed = c.gamesPlayed;
    pool.WriteTo(disk);
    if (c.gamesPlayed > 0) disk.Put("OFFICE.RES", "1,2,4\r\n2,1,7\r\n");
    // Removed after the whole pool is written, so just this one file is absent. Without TRANSFER
    // no pool name is ever taken, hence the different outcome of the first case.
    disk.Remove(c.missing, 0);
    term.Type("C");  // "C" continues only after a printer failure: here it ends the program
    EXPECT_EQ(RunProgram(fresh.program), c.outcome);
    std::string heading = term.screen().RowText(5);
    // The box edge and text make 24 characters from column 24, which is offset 23.
    EXPECT_EQ(heading.substr(23, 24), "\xBA FILE HANDLING ERROR 53");
    EXPECT_TRUE(term.scriptDone());
  }
}

TEST_F(StartUpFailureTest, ABadHandOverRecordGivesAReadableErrorScreenAndKeepsTheFile) {
  struct Case {
    const char* name;
    const char* transfer;
    const char* heading;
  };
  // The space after ERROR 5 keeps a longer number such as 53 from matching. TRANSFER survives in
  // each case because start-up deletes it only after the record has been accepted and the lock
  // taken.
  const Case cases[] = {
      {"no pool name", "\"\",14,1,1\r\n", "\xBA INTERNAL ERROR 75"},
      {"a path for a pool name", "\"../OFFICE\",14,1,1\r\n", "\xBA INTERNAL ERROR 75"},
      {"a foreground beyond 31", "\"OFFICE\",40,1,1\r\n", "\xBA INTERNAL ERROR 5 "},
      {"a background beyond 7", "\"OFFICE\",14,9,1\r\n", "\xBA INTERNAL ERROR 5 "},
      {"too few fields", "\"OFFICE\",14,1\r\n", "\xBA INTERNAL ERROR 62"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TestProgram fresh;
    HeadlessTerminal& term = fresh.terminal;
    testing::FailingFileSystem& disk = fresh.files;
    pool.WriteTo(disk);
    disk.Put("TRANSFER", c.transfer);
    term.Type("x");
    EXPECT_EQ(RunProgram(fresh.program), ProgramOutcome::kEndedOnError);
    std::string heading = term.screen().RowText(5);
    EXPECT_EQ(heading.substr(26, std::string(c.heading).size()), c.heading);
    // Drawn in 7 on 0 until the hand-over file has given the pool's colours.
    EXPECT_EQ(term.screen().At(5, 30).foreground, 7);
    EXPECT_EQ(term.screen().At(5, 30).background, 0);
    EXPECT_TRUE(disk.Exists("TRANSFER"));
  }
}

// Another program has the pool: the disk screen of error 70 says so, and the program ends with
// nothing deleted or changed, not even the leftovers of a store the other program has under way.
TEST_F(StartUpFailureTest, APoolOpenInAnotherProgramIsLeftAsItIs) {
  pool.WriteTo(files);
  // These leftovers would be finished or undone by FinishCutStore if start-up got that far. They
  // must come through untouched, which shows that the lock is tried first.
  files.Put("OFFICE.CUR.new", "the other program's store under way");
  files.Put("STORE.JNL", "OFFICE.CUR\n/\n");
  files.HoldLockElsewhere(kPoolLock);
  // Taken with TRANSFER still in it, so deleting the hand-over file would also fail the comparison
  // at the end.
  const auto before = files.files();
  Type("C");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kEndedOnError);
  EXPECT_EQ(ScreenLine(5), std::string(27, ' ') + "\xBA DISK ERROR 70 AT 1202  \xBA");
  EXPECT_EQ(ScreenLine(9), std::string(29, ' ') + "Disk Write Protected.");
  EXPECT_EQ(ScreenLine(13), std::string(22, ' ') + "OFFICE is open in another program.");
  EXPECT_EQ(files.files(), before);
}

TEST_F(StartUpTest, ThePoolStaysLockedUntilTheProgramEnds) {
  pool.WriteTo(files);
  // The polls of the console happen through start-up and at the menu's key wait.
  bool lockedAtTheMenu = false;
  // The test does not depend on which poll falls where: the flag stays set once any of the first
  // 50 polls sees the lock held.
  for (int poll = 1; poll <= 50; ++poll) {
    terminal.AtPoll(poll, [&](HeadlessTerminal&) {
      lockedAtTheMenu = lockedAtTheMenu || files.LockHeld(kPoolLock);
    });
  }
  Type("E");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kLeft);
  EXPECT_TRUE(lockedAtTheMenu);
  // The lock belongs to RunProgram, so it is released by the time that returns.
  EXPECT_FALSE(files.LockHeld(kPoolLock));
}

}  // namespace
}  // namespace scorvane
