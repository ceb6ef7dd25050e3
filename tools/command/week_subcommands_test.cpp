// The week's subcommands run as the operator runs them, on a pool the module itself stored in a
// scratch folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "command/command_line_test.h"
#include "command/command_output.h"
#include "command/pool_command.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"
#include "support/stored_games.h"
#include "support/temporary_folder.h"

namespace scorvane::command {
namespace {

namespace fs = std::filesystem;
using scorvane::testing::Files;
using scorvane::testing::GameResult;
using scorvane::testing::StoredByModule;
using scorvane::testing::WithoutJournal;

// Six teams, four participants (support/pool_builder.h).
using scorvane::testing::SmallPool;

class WeekSubcommandsTest : public CommandLineTest {
 protected:
  // Lays the files into run/.
  static void Lay(const Files& files) {
    for (const auto& [name, bytes] : files) std::ofstream("run/" + name, std::ios::binary) << bytes;
  }
  // The files of run/, but for the lock's empty file, which means nothing by itself.
  static Files Folder() {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator("run")) {
      if (entry.path().filename() == kPoolLock) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }

  // A fresh pool in run/, the games stored by the module's own store, its journal with them.
  void StoreInRun(const std::vector<GameResult>& games) {
    Lay(StoredByModule(SmallPool(), {}));
    PosixFileSystem files("run");
    scorvane::testing::StoreGames(files, "OFFICE", games);
  }
};

TEST_F(WeekSubcommandsTest, ResultsListsTheStoredResults) {
  Lay(StoredByModule(SmallPool(), {{6}, {3, true}}));
  EXPECT_EQ(Run({"results", "--dir", "run"}), 0);
  EXPECT_EQ(out.str(), "game 3: TEAM 6 defeated TEAM 5\ngame 2: TEAM 3 tied with TEAM 4\n");
}

TEST_F(WeekSubcommandsTest, CorrectRewritesThePoolAndTellsWhatChanged) {
  Lay(StoredByModule(SmallPool(), {{1}, {3, true}}));
  EXPECT_EQ(Run({"correct", "--dir", "run", "OFFICE", "1", "TEAM 2"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "game 1: was TEAM 1 defeated TEAM 2, now TEAM 2 defeated TEAM 1\n"
            "places changed:\n"
            "  PLAYER 4: 4 -> 1\n"
            "  PLAYER 2: 3 -> 2\n"
            "  PLAYER 1: 1 -> 3\n"
            "  PLAYER 3: 2 -> 4\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{2}, {3, true}}));

  // Without the name the folder's one pool is meant, also with the folder given last.
  EXPECT_EQ(Run({"correct", "2", "4", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{2}, {4}}));
}

TEST_F(WeekSubcommandsTest, EnterStoresOneGameOrAScoresFile) {
  Lay(StoredByModule(SmallPool(), {{1}}));
  EXPECT_EQ(Run({"enter", "--dir", "run", "OFFICE", "2", "tie"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "game 2: stored TEAM 3 tied with TEAM 4\n"
            "no place changed\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{1}, {3, true}}));

  // The file is named from the folder the command runs in, before the pool's --dir.
  std::ofstream("scores.csv") << "Home,Points,Away,Points\nTEAM 4,7,TEAM 3,7\nT6,24,T5,21\n";
  EXPECT_EQ(Run({"enter", "--from", "scores.csv", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "row 2, game 2: already TEAM 3 tied with TEAM 4; skipped\n"
            "row 3, game 3: stored TEAM 6 defeated TEAM 5\n"
            "places changed:\n"
            "  PLAYER 2: 3 -> 1\n"
            "  PLAYER 1: 1 -> 2\n"
            "  PLAYER 4: 4 -> 3\n"
            "  PLAYER 3: 2 -> 4\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{1}, {3, true}, {6}}));
}

TEST_F(WeekSubcommandsTest, UndoRemovesTheLastResult) {
  // After team 6's win in game 3 the standings are PLAYER 2, 1, 4, 3; before it 1, 3, 2, 4.
  Lay(StoredByModule(SmallPool(), {{1}, {3, true}, {6}}));
  EXPECT_EQ(Run({"undo", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "game 3: removed TEAM 6 defeated TEAM 5\n"
            "places changed:\n"
            "  PLAYER 1: 2 -> 1\n"
            "  PLAYER 3: 4 -> 2\n"
            "  PLAYER 2: 1 -> 3\n"
            "  PLAYER 4: 3 -> 4\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{1}, {3, true}}));
}

// The change is made before its report is written; a report that cannot be written says that
// the change stands, so that the operator does not undo a second result to make up for it.
TEST_F(WeekSubcommandsTest, AnOutputThatFailsAfterTheChangeSaysItStands) {
  Lay(StoredByModule(SmallPool(), {{1}, {3, true}, {6}}));
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  auto runToFull = [&](const std::vector<std::string>& arguments) {
    err.str("");
    CommandOutput output(full);
    std::ostream lost(&output);
    CommandEnvironment failing{lost, err, [](const std::string&, int) { return 0; },
                               [] { return std::string("scorvane"); },
                               [&] { return output.TakeBack(); }};
    return RunPoolCommand(arguments, failing);
  };
  EXPECT_EQ(runToFull({"undo", "--dir", "run"}), 1);
  EXPECT_EQ(err.str(),
            "scorvane-pool: the output cannot be written: No space left on device; OFFICE was "
            "changed all the same\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{1}, {3, true}}));

  // A refused change has nothing to write and nothing to take back.
  EXPECT_EQ(runToFull({"correct", "--dir", "run", "3", "5"}), 1);
  EXPECT_EQ(err.str().rfind(
                "scorvane-pool: OFFICE: game 3 (5 TEAM 5, 6 TEAM 6) has no stored result;", 0),
            0u)
      << err.str();
  EXPECT_EQ(err.str().find("output"), std::string::npos) << err.str();
  close(full);
}

TEST_F(WeekSubcommandsTest, RefusalsAndUsageErrors) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* message;  // the start of what stderr shows
  };
  const Case cases[] = {
      {"a game without a result",
       {"correct", "--dir", "run", "3", "5"},
       1,
       "scorvane-pool: OFFICE: game 3 (5 TEAM 5, 6 TEAM 6) has no stored result"},
      {"a team of another game",
       {"correct", "--dir", "run", "1", "T3"},
       1,
       "scorvane-pool: OFFICE: \"T3\" is team 3 (TEAM 3) of game 2, not a team of game 1"},
      {"no result given", {"correct", "--dir", "run", "1"}, 2, "give GAME and RESULT"},
      {"a game that is no number",
       {"correct", "--dir", "run", "one", "tie"},
       2,
       "GAME: a game number, not \"one\""},
      {"a pool not there", {"undo", "--dir", "run", "HOME"}, 1, "scorvane-pool: no pool HOME"},
      {"another result than the one stored",
       {"enter", "--dir", "run", "1", "T2"},
       1,
       "scorvane-pool: OFFICE: game 1 (1 TEAM 1, 2 TEAM 2) has TEAM 1 defeated TEAM 2 stored"},
      {"a scores file not there",
       {"enter", "--dir", "run", "--from", "none.csv"},
       1,
       "scorvane-pool: cannot read none.csv"},
      {"a game and a scores file",
       {"enter", "--dir", "run", "--from", "none.csv", "3", "T5"},
       2,
       "give GAME and RESULT, or --from, not both"},
      {"the tiebreak without a scores file",
       {"enter", "--dir", "run", "--tiebreak", "3", "T5"},
       2,
       "--tiebreak takes the last game's points from a scores file (--from)"},
      {"the folder for the pool's name",
       {"correct", "run", "1", "2"},
       1,
       "scorvane-pool: no pool run in . (no run.CUR); run is a folder: give it with --dir run\n"},
  };
  const Files stored = StoredByModule(SmallPool(), {{1}, {3, true}});
  Lay(stored);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.arguments), c.status);
    EXPECT_EQ(err.str().rfind(c.message, 0), 0u) << err.str();
    EXPECT_EQ(Folder(), stored);
  }
}

// The module holds the pool's lock while it has the pool open.
TEST_F(WeekSubcommandsTest, WritingIsRefusedWhileTheModuleHasThePoolOpen) {
  const Files stored = StoredByModule(SmallPool(), {{1}, {3, true}});
  Lay(stored);
  PosixFileSystem files("run");
  PoolLock module = LockPool(files, "OFFICE", 0);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"correct", "--dir", "run", "1", "2"},
        std::vector<std::string>{"enter", "--dir", "run", "3", "5"},
        std::vector<std::string>{"undo", "--dir", "run"},
        std::vector<std::string>{"rebuild", "--dir", "run"},
        std::vector<std::string>{"tiebreak", "--dir", "run", "45"}}) {
    EXPECT_EQ(Run(arguments), 1) << arguments[0];
    EXPECT_EQ(err.str(), "scorvane-pool: " + PoolInUseMessage("OFFICE") + "; nothing was changed\n")
        << arguments[0];
  }
  EXPECT_EQ(Folder(), stored);
}

TEST_F(WeekSubcommandsTest, CheckFindsAHandEditAndRebuildMendsIt) {
  Lay(StoredByModule(SmallPool(), {{1}, {3, true}}));
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0);
  EXPECT_EQ(out.str(), "OFFICE: the files agree\n");

  // A result appended by hand: the count and the standings no longer agree with it.
  std::ofstream("run/OFFICE.RES", std::ios::binary | std::ios::app) << "6,5,4\r\n";
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
            "run/OFFICE.RES: holds 3 records; .CUR counts 2 games played");
  EXPECT_NE(err.str().find("the files disagree (scorvane-pool rebuild --dir run rewrites"),
            std::string::npos)
      << err.str();

  EXPECT_EQ(Run({"rebuild", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(out.str(), "OFFICE: .STA and .CUR rewritten from .RES, 3 games played\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), StoredByModule(SmallPool(), {{1}, {3, true}, {6}}));
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0);

  // A game stored twice: rebuild cannot replay it, and check says what to do instead.
  std::ofstream("run/OFFICE.RES", std::ios::binary | std::ios::app) << "6,5,4\r\n";
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_NE(err.str().find("rebuild cannot mend OFFICE.RES: put back a copy of it"),
            std::string::npos)
      << err.str();
}

// The history with each change's time and user replaced by T and U, which vary from run to run.
std::string Unstamped(const std::string& history) {
  static const std::regex stamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC  [^ ]+  ",
                                std::regex::multiline);
  return std::regex_replace(history, stamp, "T U  ");
}

// Every writer adds its line to the journal; history shows them, and check tells a change made
// without the journal until rebuild records it.
TEST_F(WeekSubcommandsTest, TheJournalTellsEveryChangeAndCheckAChangeWithoutIt) {
  StoreInRun({{1}, {3, true}});
  EXPECT_EQ(Run({"correct", "--dir", "run", "1", "2", "--reason", "typed\nthe wrong\x1b[2J team"}),
            0)
      << err.str();
  EXPECT_EQ(Run({"undo", "--dir", "run", "--reason", "game 2 is to be replayed"}), 0) << err.str();
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0) << out.str();

  std::ofstream("run/OFFICE.RES", std::ios::binary | std::ios::app) << "6,5,4\r\n";
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_NE(out.str().find("OFFICE.LOG: line 4, its last change (undo at "), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("), leaves 1 result (2>1), OFFICE.RES holds 2 results (2>1 6>5): the "
                           "pool was changed without its journal (rebuild records it)\n"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(Run({"rebuild", "--dir", "run", "--reason", "game 3 added by hand"}), 0) << err.str();
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0) << out.str();

  EXPECT_EQ(Run({"history", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(Unstamped(out.str()),
            "T U  module  game 1: TEAM 1 defeated TEAM 2\n"
            "    PLAYER 1: - -> 1, 0 -> 3 points\n"
            "    PLAYER 3: - -> 2, 0 -> 2 points\n"
            "    PLAYER 2: - -> 3, 0 -> 0 points\n"
            "    PLAYER 4: - -> 4, 0 -> 0 points\n"
            "T U  module  game 2: TEAM 3 tied with TEAM 4\n"
            "T U  correct  game 1: was TEAM 1 defeated TEAM 2, now TEAM 2 defeated TEAM 1\n"
            "    reason: typed\\nthe wrong\\x1B[2J team\n"
            "    PLAYER 4: 4 -> 1, 0 -> 3 points\n"
            "    PLAYER 2: 3 -> 2, 0 -> 1 point\n"
            "    PLAYER 1: 1 -> 3, 3 -> 0 points\n"
            "    PLAYER 3: 2 -> 4, 2 -> 0 points\n"
            "T U  undo  game 2: removed TEAM 3 tied with TEAM 4\n"
            "    reason: game 2 is to be replayed\n"
            "    PLAYER 3: 4 -> 3, 0 -> 0 points\n"
            "    PLAYER 1: 3 -> 4, 0 -> 0 points\n"
            "T U  rebuild  .STA and .CUR rewritten from .RES: 2 games played, .CUR counted 1\n"
            "    reason: game 3 added by hand\n");

  // A line that is not the journal's is told, by check and by history, which shows the others.
  std::ofstream("run/OFFICE.LOG", std::ios::binary | std::ios::app) << "edited by hand\n";
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_EQ(out.str(), "run/OFFICE.LOG: line 6: not a journal line (1 fields, at least 6)\n");
  EXPECT_EQ(Run({"history", "--dir", "run"}), 1);
  EXPECT_NE(Unstamped(out.str()).find("T U  rebuild"), std::string::npos);
  EXPECT_EQ(err.str(),
            "OFFICE.LOG line 6: not a journal line (1 fields, at least 6)\n"
            "1 line of the journal could not be read; the others are shown\n");
}

// What enter stores from a file is one change of the journal, with the reason; a file whose
// results are all stored already adds nothing.
TEST_F(WeekSubcommandsTest, EnterAddsOneJournalLineForAWholeFile) {
  Lay(StoredByModule(SmallPool(), {{1}}));
  std::ofstream("scores.csv") << "T3,T4,tie\nT6,24,T5,21\n";
  EXPECT_EQ(Run({"enter", "--dir", "run", "--from", "scores.csv", "--reason", "the league's site"}),
            0)
      << err.str();
  EXPECT_EQ(Run({"enter", "--dir", "run", "--from", "scores.csv"}), 0) << err.str();
  EXPECT_EQ(Run({"history", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(Unstamped(out.str()),
            "T U  enter  game 2: TEAM 3 tied with TEAM 4; game 3: TEAM 6 defeated TEAM 5\n"
            "    reason: the league's site\n"
            "    PLAYER 2: 3 -> 1, 0 -> 3 points\n"
            "    PLAYER 1: 1 -> 2, 3 -> 3 points\n"
            "    PLAYER 4: 4 -> 3, 0 -> 2 points\n"
            "    PLAYER 3: 2 -> 4, 2 -> 2 points\n");
}

TEST_F(WeekSubcommandsTest, HistoryOfAPoolWithoutAJournal) {
  Lay(StoredByModule(SmallPool(), {{1}}));
  EXPECT_EQ(Run({"history", "--dir", "run"}), 0);
  EXPECT_EQ(out.str(), "OFFICE has no journal yet; it starts with the pool's next change\n");
}

TEST_F(WeekSubcommandsTest, AReasonTooLongIsAUsageError) {
  Lay(StoredByModule(SmallPool(), {{1}}));
  const Files stored = Folder();
  EXPECT_EQ(Run({"undo", "--dir", "run", "--reason", std::string(501, 'r')}), 2);
  EXPECT_NE(err.str().find("the reason is 501 bytes long; at most 500"), std::string::npos)
      << err.str();
  EXPECT_LT(err.str().size(), 400u) << "the reason is not echoed";
  EXPECT_EQ(Folder(), stored);
}

// A journal beyond its bound (here 3 GiB, sparse) is told by its size, never read: check and
// history refuse it, and a writer changes nothing.
TEST_F(WeekSubcommandsTest, AJournalLargerThanOneGrowsIsNotRead) {
  Lay(StoredByModule(SmallPool(), {{1}}));
  std::ofstream("run/OFFICE.LOG", std::ios::binary).close();
  fs::resize_file("run/OFFICE.LOG", std::uintmax_t{3} << 30);
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_EQ(out.str().rfind("run/OFFICE.LOG: cannot be read: error 7 at ", 0), 0u) << out.str();
  EXPECT_NE(out.str().find("OFFICE.LOG holds 3221225472 bytes"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"history", "--dir", "run"}), 1);
  EXPECT_NE(err.str().find("3221225472 bytes"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"undo", "--dir", "run"}), 1);
  EXPECT_NE(err.str().find("3221225472 bytes"), std::string::npos) << err.str();
  EXPECT_EQ(fs::file_size("run/OFFICE.RES"), 7u) << "the result stays";
}

// A game stored without the journal (by a module that keeps none): the files agree, the journal is
// behind; check tells it, and rebuild records the results in the journal alone.
TEST_F(WeekSubcommandsTest, RebuildRecordsResultsTheJournalDidNotTell) {
  StoreInRun({{1}, {3, true}});
  const Files stored = Folder();
  const std::string& journal = stored.at("OFFICE.LOG");
  std::ofstream("run/OFFICE.LOG", std::ios::binary) << journal.substr(0, journal.find('\n') + 1);
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_NE(out.str().find("leaves 1 result (1>2), OFFICE.RES holds 2 results (1>2 3=4): the pool "
                           "was changed without its journal (rebuild records it)"),
            std::string::npos)
      << out.str();

  EXPECT_EQ(Run({"rebuild", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "OFFICE: .STA and .CUR already agree with .RES, 2 games played; the journal, which did "
            "not tell them all, now records them\n");
  EXPECT_EQ(WithoutJournal(Folder(), "OFFICE"), WithoutJournal(stored, "OFFICE"));
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0) << out.str();
  EXPECT_EQ(Run({"history", "--dir", "run"}), 0);
  EXPECT_NE(Unstamped(out.str()).find("T U  rebuild  .RES holds 2 results that the journal did not "
                                      "tell; recorded, .STA and .CUR agreeing\n"),
            std::string::npos)
      << out.str();
  // Once recorded, a rebuild writes nothing.
  EXPECT_EQ(Run({"rebuild", "--dir", "run"}), 0);
  EXPECT_NE(out.str().find("; nothing written"), std::string::npos) << out.str();
}

}  // namespace
}  // namespace scorvane::command
