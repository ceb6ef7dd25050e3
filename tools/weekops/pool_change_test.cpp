#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/pool_journal.h"
#include "pool/tiebreak_file.h"
#include "support/failing_file_system.h"
#include "support/stored_games.h"
#include "weekops/pick_change.h"
#include "weekops/result_change.h"
#include "weekops/tiebreak_total.h"

namespace scorvane::weekops {
namespace {

using scorvane::testing::SmallPool;
using scorvane::testing::StoredByModule;

// A journal grown by hand beyond the largest pool's file, yet within what a writer reads of it:
// whole lines, each of them a set-up's.
std::string GrownJournal() {
  const std::string line = "2026-09-07T18:22:05Z\tann\tcreate\tpool set up\t\t\n";
  std::string journal;
  while (journal.size() <= kMaxPoolFileBytes) journal += line;
  return journal;
}

size_t Lines(const std::string& bytes) {
  return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// Every change of the week takes the journal from its reading of the pool under the lock: the
// journal is read once, and one grown by hand is made small again, no line lost.
TEST(PoolChangeTest, ReadsTheJournalOnceAndMakesAGrownOneSmall) {
  // The small pool with games 1 and 2 stored (game 3 open) and guesses of the last game's total.
  auto played = [] {
    testing::Files files = StoredByModule(SmallPool(), {{1}, {3, true}});
    files["OFFICE.TIE"] = TiebreakFileBytes({{45, 38, 51, 40}, std::nullopt});
    return files;
  };
  // PLAYER 2's week as held, but for the other team of game 3.
  std::vector<GivenPick> picks;
  for (int game = 1; game <= 3; ++game) {
    const auto [team, points] = SmallPool().Pick(2, game);
    picks.push_back({game,
                     game < 3                    ? team
                     : team == FirstTeamOf(game) ? SecondTeamOf(game)
                                                 : FirstTeamOf(game),
                     points});
  }
  struct Case {
    const char* command;  // as the change's journal line names it
    std::function<void(FileSystem&)> change;
    std::function<void(testing::Files&)> spoil = [](testing::Files&) {};
  };
  const Case cases[] = {
      {"correct", [](FileSystem& files) { CorrectResult(files, "OFFICE", 1, "2"); }},
      {"undo", [](FileSystem& files) { UndoLastResult(files, "OFFICE"); }},
      {"enter",
       [](FileSystem& files) {
         EnterResults(
             files, "OFFICE",
             [](const PoolData& pool, const common::ShownNames&) {
               return std::vector<GivenResult>{
                   {3, ResultForGame(pool, 3, "T5"), 0, {}, std::nullopt, {}}};
             },
             false);
       }},
      {"rebuild", [](FileSystem& files) { RebuildStandings(files, "OFFICE", false, ""); },
       [](testing::Files& files) {
         files["OFFICE.STA"] = StoredByModule(SmallPool(), {{1}}).at("OFFICE.STA");
       }},
      {"tiebreak", [](FileSystem& files) { RecordTiebreakTotal(files, "OFFICE", 47); }},
      {"serve",
       [&](FileSystem& files) {
         EnterPicks(files, "OFFICE", "PLAYER 2", picks, [](int) { return false; });
       }},
  };
  const std::string journal = GrownJournal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    testing::Files start = played();
    c.spoil(start);
    testing::FailingFileSystem files;
    testing::PutFiles(files, start);
    files.Put("OFFICE.LOG", journal);
    c.change(files);

    EXPECT_EQ(std::count(files.log().begin(), files.log().end(), "read OFFICE.LOG"), 1);
    EXPECT_TRUE(files.Exists("OFFICE.LOG.1")) << "the oldest lines did not move";
    EXPECT_LE(files.Get("OFFICE.LOG").size(), kJournalKeptBytes);
    EXPECT_EQ(Lines(files.Get("OFFICE.LOG.1")) + Lines(files.Get("OFFICE.LOG")),
              Lines(journal) + 1);
    EXPECT_NE(files.Get("OFFICE.LOG").find(std::string("\t") + c.command + "\t"), std::string::npos)
        << "the change's line is not the journal's";
  }
}

}  // namespace
}  // namespace scorvane::weekops
