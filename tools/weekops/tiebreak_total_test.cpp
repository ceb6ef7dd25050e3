/*
 * Records totals in a pool held in memory and checks the tiebreak file's bytes, the journal and
 * the refusals. The fixture gives each test a fresh pool with guesses and no total, so a first
 * recording has nothing to replace.
 */
#include "weekops/tiebreak_total.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "pool/pool_journal.h"
#include "pool/pool_lock.h"
#include "pool/tiebreak_file.h"
#include "support/pool_builder.h"
#include "support/refusal_of.h"

namespace scorvane::weekops {
namespace {

using Files = std::map<std::string, std::string>;

class TiebreakTotalTest : public ::testing::Test {
 protected:
  TiebreakTotalTest() {
    scorvane::testing::PoolBuilder pool;
    pool.teams = 4;
    pool.participants = 3;
    pool.WriteTo(files);
    // The guesses of participants 1 to 3 in order; the empty second value means that no total is
    // recorded yet.
    files.Put("OFFICE.TIE", TiebreakFileBytes({{45, 38, 51}, std::nullopt}));
  }

  MemoryFileSystem files;
};

TEST_F(TiebreakTotalTest, RecordsTheTotalBesideTheGuesses) {
  const Files before = files.files();
  RecordTiebreakTotal(files, "OFFICE", 47);
  EXPECT_EQ(files.Get("OFFICE.TIE"), "3,47\r\n1,45\r\n2,38\r\n3,51\r\n");
  // 0 is the lowest total allowed, and it replaces 47 in the first line while the guesses stay.
  RecordTiebreakTotal(files, "OFFICE", 0, "the score was misread");
  EXPECT_EQ(files.Get("OFFICE.TIE"), "3,0\r\n1,45\r\n2,38\r\n3,51\r\n");
  Files after = files.files();
  // With the old tiebreak file put back and the journal taken out, the maps are equal only if
  // nothing else was changed or left behind.
  after["OFFICE.TIE"] = before.at("OFFICE.TIE");
  after.erase("OFFICE.LOG");
  EXPECT_EQ(after, before) << "only NAME.TIE and the journal change";

  std::optional<Journal> journal = LoadJournal(files, "OFFICE");
  ASSERT_TRUE(journal);
  ASSERT_EQ(journal->entries.size(), 2u);
  EXPECT_EQ(journal->entries[0].change, "the last game's total points: 47, none recorded before");
  EXPECT_EQ(journal->entries[1].command, "tiebreak");
  EXPECT_EQ(journal->entries[1].change, "the last game's total points: 0, was 47");
  EXPECT_EQ(journal->entries[1].reason, "the score was misread");
  // A tiebreak entry carries no game results.
  EXPECT_EQ(journal->entries[1].results, std::vector<ResultEntry>{});
}

TEST_F(TiebreakTotalTest, RefusesWhatCannotBeRecorded) {
  struct Case {
    const char* name;
    bool withGuesses;
    int total;
    const char* reason;
  };
  const Case cases[] = {
      {"no tiebreaker", false, 45,
       "the pool OFFICE has no tiebreaker; its picks file had no last column \"Tiebreaker\" when "
       "it was created"},
      {"beyond the guesses' range", true, 1000,
       "the total 1000 is not a whole number from 0 to 999"},
      {"below nothing", true, -1, "the total -1 is not a whole number from 0 to 999"},
  };
  for (const Case& c : cases) {
    if (!c.withGuesses) files.Remove("OFFICE.TIE", 0);
    // Taken after the removal above, so the comparison below shows only what the refused call did.
    const Files before = files.files();
    std::optional<Refusal> refusal =
        testing::RefusalOf([&] { RecordTiebreakTotal(files, "OFFICE", c.total); });
    ASSERT_TRUE(refusal) << c.name << ": not refused";
    EXPECT_EQ(std::string(refusal->what()), c.reason) << c.name;
    EXPECT_EQ(files.files(), before) << c.name;
  }
}

TEST_F(TiebreakTotalTest, RefusedWhileAnotherProgramHoldsThePool) {
  const std::string guesses = files.Get("OFFICE.TIE");
  // Must stay in scope past the call below, which has to find the pool locked.
  PoolLock module = LockPool(files, "OFFICE", 0);
  EXPECT_THROW(RecordTiebreakTotal(files, "OFFICE", 47), PoolInUse);
  EXPECT_EQ(files.Get("OFFICE.TIE"), guesses);
}

}  // namespace
}  // namespace scorvane::weekops
