/*
 * Drives the pool command in-process, as an operator would from a scratch folder, and checks the
 * exit status, the two output streams, the files left behind and the recorded starts of the
 * module. Most tests create a pool in the folder run, damage, lock or replace some of its files,
 * then run another subcommand over it. The output streams hold the text of the latest run, while
 * the list of starts grows across the runs of one test. Refusals are checked twice over: for the
 * words told to the operator, and for the absence of anything written. Two tests also define the
 * command line themselves, to compare its subcommands with what they should tell and need.
 */
#include "command/pool_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/refusal.h"
#include "command/command_line_test.h"
#include "command/pool_location.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"
#include "support/temporary_folder.h"

namespace scorvane::command {
namespace {

namespace fs = std::filesystem;

// Teams pair up in file order, so Gulls and Otters make game 1 and Miners and Elks game 2.
// Expected messages, odds and results throughout the tests depend on this order.
const char kTeams[] =
    "Team,Short\nHarbor Gulls,GULL\nLakeside Otters,OTTR\nRedrock Miners,MINE\n"
    "Pinecrest Elks,ELKS\n";
// A pick may be a short name or the team's number: Bea's 2 in game 1 is Lakeside Otters, the
// second team of the file. The confidence values of a row run from 1 to the number of games, here
// 1 and 2.
const char kPicks[] = "Name,Game 1,Points 1,Game 2,Points 2\nAnn,GULL,2,MINE,1\nBea,2,1,ELKS,2\n";

// A scratch folder as the current one, with the two spreadsheet files in it, and the command run
// in-process with the start of the module recorded.
class PoolCommandTest : public CommandLineTest {
 protected:
  // The base class goes first because the two files are written by relative path and must land in
  // its scratch folder, not wherever the test program was started.
  void SetUp() override {
    CommandLineTest::SetUp();
    Write("teams.csv", kTeams);
    Write("picks.csv", kPicks);
  }

  // Binary mode keeps the \r\n, escape and form feed bytes as given. An existing file is replaced,
  // but a missing folder is not made and a failed write is not reported. The stream is a
  // temporary, so the file is closed before the next statement runs a command on it.
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as no bytes, the same as an empty one. Where the difference
  // matters, a test also checks that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  // Fixes the date so that the files come out the same on any day. It asks for no start of the
  // module, so TRANSFER stays in the folder until a test removes it.
  int Create(const std::string& name, const std::string& folder = "run") {
    return Run({"create", "--name", name, "--dir", folder, "--date", "SEPT 7 2025", "teams.csv",
                "picks.csv"});
  }
};

TEST_F(PoolCommandTest, UsageErrorsGiveStatusTwo) {
  // The numeric cases pin that the range is told in words however the value fails: below the
  // range, with a fraction, or too large for any built-in integer, as the twenty nines are beyond
  // 64 bits.
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {"no subcommand", {}, "A subcommand is required"},
      {"unknown subcommand", {"frobnicate"}, ""},
      {"unknown option", {"chances", "--tie"}, "--tie"},
      {"create without picks", {"create", "teams.csv"}, "PICKS.csv is required"},
      {"colours of two numbers",
       {"create", "--colours", "14,1", "teams.csv", "picks.csv"},
       "takes three numbers separated by commas, as 14,1,1"},
      {"two pool names", {"chances", "A", "B"}, "B"},
      {"following standard input", {"pdf", "-f", "-"}, "--follow needs a spool file"},
      // A value out of range is told the range in words, not the value's digits.
      {"no threads", {"chances", "--jobs", "0"}, "--jobs: takes a whole number from 1 to 256\n"},
      {"threads past any number",
       {"chances", "--jobs", "99999999999999999999"},
       "--jobs: takes a whole number from 1 to 256\n"},
      {"threads in part",
       {"chances", "--jobs", "1.5"},
       "--jobs: takes a whole number from 1 to 256\n"},
      {"weeks dropped below none",
       {"season", "week1", "--drop", "-1"},
       "--drop: takes a whole number from 0 to 99\n"},
      {"a tiebreak rule by a number",
       {"export", "--tiebreak", "1"},
       "--tiebreak: takes closest or not-over\n"},
      {"a spreadsheet style unknown",
       {"season", "week1", "--csv-style", "tab"},
       "--csv-style: takes comma or semicolon\n"},
  };
  // Standard output must stay empty on a usage error, so that a caller who redirects it does not
  // take an error text for a result.
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), kStatusUsage) << c.name;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
    EXPECT_EQ(out.str(), "") << c.name;
  }
  EXPECT_FALSE(fs::exists("run/POOL.CUR"));
}

TEST_F(PoolCommandTest, HelpListsTheSubcommandsAndExplainsEach) {
  EXPECT_EQ(Run({"--help"}), 0);
  // The two leading spaces and the trailing one match an entry of the subcommand list, not a
  // mention of the same word in running text.
  for (const char* subcommand : {"create", "chances", "pdf"}) {
    EXPECT_NE(out.str().find(std::string("  ") + subcommand + " "), std::string::npos)
        << subcommand << ": " << out.str();
  }
  EXPECT_EQ(Run({"create", "--help"}), 0);
  EXPECT_NE(out.str().find("--overwrite"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
}

TEST_F(PoolCommandTest, CreateWritesThePoolIntoTheFolder) {
  EXPECT_EQ(Run({"create", "--name", "OFFICE", "--dir", "run", "--date", "SEPT 7 2025", "--colours",
                 "15,4,12", "teams.csv", "picks.csv"}),
            0)
      << err.str();
  // The line counts what was read: four teams make two games, and picks.csv has two rows below its
  // heading.
  EXPECT_EQ(out.str(),
            "Pool OFFICE: 4 teams (2 games), 2 participants; wrote OFFICE.DAT, OFFICE.CUR, "
            "OFFICE.NAM (the names as given) and TRANSFER in run.\n");
  EXPECT_EQ(Read("run/TRANSFER"), "\"OFFICE\",15,4,12\r\n");
  // The record begins with 2 participants, 4 teams and 0 games played, and its title is made from
  // the name. The 44 characters end at the closing quote of the date, so the colours after it are
  // not compared here.
  EXPECT_EQ(Read("run/OFFICE.CUR").substr(0, 44),
            "2,4,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 7 2025\"");
  // Without --start the pool is written but the module is not run.
  EXPECT_TRUE(started.empty());
  // The command runs inside the test process, so a change of folder that it did not undo would
  // show here and mislead the relative paths that follow.
  EXPECT_EQ(fs::current_path(), directory_);

  // The same pool again is refused, and nothing changes.
  std::string current = Read("run/OFFICE.CUR");
  // The refusal comes from OFFICE.CUR already being there, and the bytes read before and after
  // show that the first pool was not touched.
  EXPECT_EQ(Create("OFFICE"), kStatusFailed);
  EXPECT_NE(err.str().find("OFFICE.CUR: already exists"), std::string::npos) << err.str();
  EXPECT_EQ(Read("run/OFFICE.CUR"), current);
}

// The warnings come first, then every problem on a line of its own as it is, then their count.
TEST_F(PoolCommandTest, CreateListsEveryProblemAfterTheWarnings) {
  // Ann appears twice, which is only a warning, and the last confidence value is 3 where two games
  // allow 1 to 2, which is a problem. Rows count the heading as row 1, so the second Ann is row 3,
  // and Points 2 is column E.
  Write("picks.csv", "Name,Game 1,Points 1,Game 2,Points 2\nAnn,GULL,2,MINE,1\nAnn,2,1,ELKS,3\n");
  EXPECT_EQ(Create("OFFICE"), kStatusFailed);
  EXPECT_EQ(err.str(),
            "warning: picks.csv, row 3, column A: \"Ann\" is also the name of the participant in "
            "row 2; the standings and reports will not tell the two apart\n"
            "picks.csv, row 3, column E: the confidence value \"3\" for game 2 is not a whole "
            "number from 1 to 2\n"
            "1 problem; nothing was written.\n");
  EXPECT_EQ(out.str(), "");
  // A single problem stops the whole pool: not even the files whose input was good are written.
  EXPECT_TRUE(fs::is_empty("run"));
}

TEST_F(PoolCommandTest, CreateStartsTheModuleInTheFolder) {
  EXPECT_EQ(Run({"create", "--dir", "run", "--start", "teams.csv", "picks.csv"}), 0) << err.str();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, "/opt/scorvane/scorvane");
  // Compared as paths, against the full name of the folder, though --dir was given as a relative
  // one.
  EXPECT_EQ(fs::path(started[0].second), directory_ / "run");
  EXPECT_EQ(fs::current_path(), directory_);

  // A relative --module is taken from where the command was started.
  fs::remove("run/TRANSFER");
  EXPECT_EQ(Run({"create", "--dir", "run", "--name", "OTHER", "--start", "--module", "bin/mod",
                 "teams.csv", "picks.csv"}),
            0)
      << err.str();
  ASSERT_EQ(started.size(), 2u);
  // The module is started in run, where bin/mod would mean another file. The path must therefore
  // be made absolute from the caller's folder before the start.
  EXPECT_EQ(fs::path(started[1].first), directory_ / "bin/mod");
}

TEST_F(PoolCommandTest, CreateRefusesInputItShouldNotRead) {
  // Reading /dev/zero would not end, so the kind of file has to be checked before its contents are
  // read.
  EXPECT_EQ(Run({"create", "--dir", "run", "/dev/zero", "picks.csv"}), kStatusFailed);
  EXPECT_EQ(err.str(),
            "scorvane-pool: /dev/zero is not a regular file; give a spreadsheet saved as CSV\n");
  EXPECT_EQ(Run({"create", "--dir", "run", "teams.csv", "missing.csv"}), kStatusFailed);
  EXPECT_EQ(err.str(), "scorvane-pool: cannot read missing.csv: No such file or directory\n");
  // Only the last folder of --dir can be made. Here its parent gone is missing too, so the command
  // fails instead of building the whole path.
  EXPECT_EQ(Run({"create", "--dir", "gone/new", "teams.csv", "picks.csv"}), kStatusFailed);
  EXPECT_EQ(err.str(),
            "scorvane-pool: cannot make the folder gone/new: No such file or directory\n");
  EXPECT_TRUE(fs::is_empty("run"));
}

// A refusal quotes what it was given cut short: a cell of a megabyte must not reach the terminal
// whole. Each subcommand's files are read as the operator hands them over.
TEST_F(PoolCommandTest, RefusalsQuoteAMegabyteOfInputCutShort) {
  // The cases on open results, odds and tiebreaks need a pool that loads. They are all refused, so
  // this one pool serves the whole table.
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  // 1 << 20 is 1,048,576 characters, far more than the 2000 bytes that stderr may hold below.
  const std::string huge(1 << 20, 'Z');
  // A quotation keeps 60 characters: 59 from the input and the ellipsis. In the case whose name
  // begins with an equals sign, that sign takes one of the 59 places, which leaves 58 letters.
  const std::string cut = "\"" + std::string(59, 'Z') + "\u2026\"";
  const std::string picksHeader = "Name,Game 1,Points 1,Game 2,Points 2\n";
  struct Case {
    const char* name;
    std::string file, bytes;  // written before the command
    std::vector<std::string> arguments;
    int status;
    std::string told;  // a part of what stderr says
  };
  // The folder week2 does not exist beforehand, so these cases cannot stumble over the pool
  // already in run.
  const std::vector<std::string> createWith = {"create", "--dir", "week2", "teams.csv",
                                               "bad-picks.csv"};
  const Case cases[] = {
      {"a pick that is no team", "bad-picks.csv", picksHeader + "Ann," + huge + ",2,MINE,1\n",
       createWith, kStatusFailed, cut + " is not a team of game 1"},
      {"a confidence value", "bad-picks.csv", picksHeader + "Ann,GULL," + huge + ",MINE,1\n",
       createWith, kStatusFailed, "the confidence value " + cut + " for game 1"},
      {"a participant named twice", "bad-picks.csv",
       picksHeader + huge + ",GULL,2,MINE,1\n" + huge + ",OTTR,2,MINE,1\n", createWith,
       kStatusFailed, cut + " is also the name of the participant in row 2"},
      {"a team named twice",
       "bad-teams.csv",
       "Team,Short\n" + huge + ",GULL\n" + huge +
           ",OTTR\nRedrock Miners,MINE\nPinecrest Elks,ELKS\n",
       {"create", "--dir", "week2", "bad-teams.csv", "picks.csv"},
       kStatusFailed,
       "the team name " + cut + " is also the name of the team in row 2"},
      {"a pool name",
       "",
       "",
       {"create", "--dir", "week2", "--name", huge, "teams.csv", "picks.csv"},
       kStatusFailed,
       "the pool name " + cut + " is not a plain file name"},
      {"an odds cell",
       "odds.csv",
       "1," + huge + "\n",
       {"chances", "--dir", "run", "--odds", "odds.csv"},
       kStatusFailed,
       cut + " is no odds"},
      {"an odds file's game",
       "odds.csv",
       huge + ",50%\n",
       {"chances", "--dir", "run", "--odds", "odds.csv"},
       kStatusFailed,
       cut + " is no game of the pool"},
      {"a corrected result",
       "",
       "",
       {"correct", "--dir", "run", "OFFICE", "1", huge},
       kStatusFailed,
       cut + " is neither team of game 1"},
      {"a corrected game",
       "",
       "",
       {"correct", "--dir", "run", "OFFICE", huge, "GULL"},
       kStatusUsage,
       "GAME: a game number, not " + cut},
      {"a scores file's team",
       "scores.csv",
       huge + ",12,OTTR,10\n",
       {"enter", "--dir", "run", "--from", "scores.csv"},
       kStatusFailed,
       cut + " is no team of the pool"},
      {"an entered result",
       "",
       "",
       {"enter", "--dir", "run", "OFFICE", "1", huge},
       kStatusFailed,
       cut + " is neither team of game 1"},
      {"a tiebreaker's total",
       "",
       "",
       {"tiebreak", "--dir", "run", "OFFICE", huge},
       kStatusFailed,
       "the total " + cut + " is not a whole number"},
      {"a participant of the forms",
       "people.csv",
       "Name\n=" + huge + "\n",
       {"picks", "form", "--teams", "teams.csv", "--participants", "people.csv", "--out", "forms"},
       kStatusFailed,
       "the name \"=" + std::string(58, 'Z') + "\u2026\" begins with \"=\""},
      {"the address the forms send to",
       "people.csv",
       "Name\nAnn\n",
       {"picks", "form", "--teams", "teams.csv", "--participants", "people.csv", "--out", "forms",
        "--reply-to", huge},
       kStatusUsage,
       "--reply-to: a mail address as name@example.org (letters, digits and . _ + - before the "
       "@), not " +
           cut},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file.empty()) Write(c.file, c.bytes);
    EXPECT_EQ(Run(c.arguments), c.status);
    // The failure text is itself cut to 2000 characters, or a broken case would print the megabyte
    // that it is about.
    EXPECT_NE(err.str().find(c.told), std::string::npos) << err.str().substr(0, 2000);
    EXPECT_LT(err.str().size(), 2000u);
  }
}

// As export makes its --out folder; a refused pool leaves none behind.
TEST_F(PoolCommandTest, CreateMakesAMissingFolder) {
  // The 9 is outside 1 to 2, the values two games allow. The check of the input must come before
  // the folder is made, or week1 would remain.
  Write("bad-picks.csv", "Name,Game 1,Points 1,Game 2,Points 2\nAnn,GULL,2,MINE,9\n");
  EXPECT_EQ(Run({"create", "--dir", "week1", "teams.csv", "bad-picks.csv"}), kStatusFailed);
  EXPECT_FALSE(fs::exists("week1"));
  EXPECT_EQ(Run({"create", "--dir", "week1", "--name", "OFFICE", "teams.csv", "picks.csv"}), 0)
      << err.str();
  EXPECT_TRUE(fs::is_regular_file("week1/OFFICE.CUR"));
}

TEST_F(PoolCommandTest, FindsThePoolOfAFolder) {
  // Sets up three folders: run with one pool, two with two pools, and none with a .DAT but no
  // .CUR. The last shows that a pool is recognised by its .CUR file.
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  fs::create_directories("two");
  ASSERT_EQ(Create("ZETA", "two"), 0) << err.str();
  fs::remove("two/TRANSFER");  // as the module does when it starts
  ASSERT_EQ(Create("ALPHA", "two"), 0) << err.str();
  fs::create_directories("none");
  Write("none/OFFICE.DAT", "");
  // The advice in a message depends on the location. In the current folder a missing name brings a
  // hint about --dir, and a name that is really a folder brings the exact option to type. Where
  // --dir already names a folder, the hint is left out. Several pools are listed by name, ALPHA
  // before ZETA, though ZETA was made first.
  struct Case {
    const char* name;
    PoolLocation location;
    const char* found;  // or the message
  } cases[] = {
      {"the one pool", {"run", ""}, "OFFICE"},
      {"named", {"two", "ZETA"}, "ZETA"},
      {"named but absent", {"run", "OTHER"}, "no pool OTHER in run (no OTHER.CUR)"},
      {"named but absent here",
       {".", "OTHER"},
       "no pool OTHER in . (no OTHER.CUR); give the folder of a pool elsewhere with --dir FOLDER"},
      {"a folder for a name",
       {".", "run"},
       "no pool run in . (no run.CUR); run is a folder: give it with --dir run"},
      {"no pool", {"none", ""}, "no pool in none (no .CUR file); give its folder with --dir"},
      {"several", {"two", ""}, "several pools in two (ALPHA, ZETA); give the pool's name"},
      {"no folder", {"nowhere", ""}, "cannot read the folder nowhere: No such file or directory"},
  };
  for (const Case& c : cases) {
    // FindPool returns the name or throws a Refusal. Both end up in one string so that a single
    // table can hold successes and messages alike.
    std::string found;
    try {
      found = FindPool(c.location);
    } catch (const Refusal& failure) {
      found = failure.what();
    }
    EXPECT_EQ(found, c.found) << c.name;
  }
}

// After the module has ended (TRANSFER gone), open hands the pool over again in its colours.
TEST_F(PoolCommandTest, OpenHandsThePoolOverAgain) {
  ASSERT_EQ(Run({"create", "--name", "OFFICE", "--dir", "run", "--colours", "15,4,12", "teams.csv",
                 "picks.csv"}),
            0)
      << err.str();
  // Stands for a module that took the file and has ended. The colours in the new TRANSFER must
  // then come from the pool's own files, as open is given none.
  fs::remove("run/TRANSFER");
  EXPECT_EQ(Run({"open", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(Read("run/TRANSFER"), "\"OFFICE\",15,4,12\r\n");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0],
            std::pair(std::string("/opt/scorvane/scorvane"), (directory_ / "run").string()));

  // With results stored, and a TRANSFER left behind by a start that never happened.
  Write("run/OFFICE.CUR", "2,4,1,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 7\",\"15,4,12\"\r\n");
  Write("run/OFFICE.RES", "1,2,4\r\n");
  Write("run/OFFICE.STA", "1,2,0,3\r\n2,0,2,1\r\n");
  // The earlier open wrote a TRANSFER that nobody took. It must be replaced rather than stop a
  // second open.
  EXPECT_EQ(Run({"open", "--dir", "run", "OFFICE", "--module", "bin/mod"}), 0) << err.str();
  EXPECT_EQ(Read("run/TRANSFER"), "\"OFFICE\",15,4,12\r\n");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(fs::path(started[1].first), directory_ / "bin/mod");

  // A pool whose .CUR keeps no colours opens in the default ones.
  Write("run/OFFICE.CUR", "2,4,1,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 7\",\"\"\r\n");
  EXPECT_EQ(Run({"open", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(Read("run/TRANSFER"), "\"OFFICE\",14,1,1\r\n");
}

// A pool the module would not load is refused with the file, what is wrong with it and what to do
// about it, and no TRANSFER is written.
TEST_F(PoolCommandTest, OpenRefusesAPoolThatWouldNotLoad) {
  const std::string current = "2,4,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 7\",\"14,1,1\"\r\n";
  const std::string played = "2,4,1,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 7\",\"14,1,1\"\r\n";
  // The advice has a default that suits damage which cannot be undone from the other files. The
  // last case replaces it, because .STA can be written again from the stored results.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // written over the new pool
    std::vector<std::string> removed;
    std::string message;
    std::string advice =
        "put back a copy of it from before the damage, or make the pool again "
        "with scorvane-pool create --dir run --name OFFICE --overwrite";
  } cases[] = {
      {"no .DAT",
       {},
       {"OFFICE.DAT"},
       "OFFICE cannot be opened: run/OFFICE.DAT is missing (error 53"},
      {"short .CUR",
       {{"OFFICE.CUR", "2,4,0\r\n"}},
       {},
       "OFFICE cannot be opened: run/OFFICE.CUR ends before its last record (error 62"},
      {"count out of range",
       {{"OFFICE.CUR", "99999,4,0,\"OFFICE\",0,\"T\",\"D\",\"\"\r\n"}},
       {},
       "OFFICE cannot be opened: run/OFFICE.CUR holds a number beyond -32768 to 32767 (error 6"},
      {"games played, no .RES",
       {{"OFFICE.CUR", played}},
       {},
       "OFFICE cannot be opened: run/OFFICE.RES is missing (error 53"},
      {"a result of a team beyond the tables",
       {{"OFFICE.CUR", played},
        {"OFFICE.RES", "40,39,4\r\n"},
        {"OFFICE.STA", "1,0,0,3\r\n2,0,0,3\r\n"}},
       {},
       "OFFICE cannot be opened: run/OFFICE.RES holds a count, team or participant outside the "
       "pool "
       "(error 5"},
      {"no .STA",
       {{"OFFICE.CUR", played}, {"OFFICE.RES", "1,2,4\r\n"}},
       {},
       "OFFICE cannot be opened: run/OFFICE.STA is missing (error 53",
       "scorvane-pool rebuild --dir run writes it again from OFFICE.RES\n"},
  };
  for (const Case& c : cases) {
    // Each case starts from an empty folder: create would refuse to write over the OFFICE.CUR of
    // the case before, and damage from one case must not reach the next.
    fs::remove_all("run");
    fs::create_directories("run");
    ASSERT_EQ(Create("OFFICE"), 0) << err.str();
    fs::remove("run/TRANSFER");
    // The damage goes over a pool that was good a moment ago, so the file named in the message is
    // the one the case changed or removed.
    for (const auto& [name, bytes] : c.files) Write("run/" + name, bytes);
    for (const std::string& name : c.removed) fs::remove("run/" + name);
    EXPECT_EQ(Run({"open", "--dir", "run", "OFFICE"}), kStatusFailed) << c.name;
    // A backward search from position 0 can match only at the start, so a result of 0 means that
    // the text begins with the message. The same test for a prefix is used further down.
    EXPECT_EQ(err.str().rfind("scorvane-pool: " + c.message, 0), 0u) << c.name << ": " << err.str();
    EXPECT_NE(err.str().find(c.advice), std::string::npos) << c.name << ": " << err.str();
    EXPECT_FALSE(fs::exists("run/TRANSFER")) << c.name;
  }
  EXPECT_TRUE(started.empty());
  // The folder still holds the last damaged pool. A name that is not there is refused for its own
  // reason, before the damage to OFFICE matters.
  EXPECT_EQ(Run({"open", "--dir", "run", "NOPE"}), kStatusFailed);
  EXPECT_EQ(err.str(), "scorvane-pool: no pool NOPE in run (no NOPE.CUR)\n");
}

// While another program holds the pool (the module, a correction), open writes nothing.
TEST_F(PoolCommandTest, OpenRefusesAPoolOpenElsewhere) {
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  fs::remove("run/TRANSFER");
  // Declared outside the block because the lock has to outlive the file system object that took it
  // and stay held while the command runs.
  std::unique_ptr<FileLock> held;
  {
    PosixFileSystem files("run");
    held = files.TryLock(kPoolLock, 0);
  }
  // Without this check a lock that was not obtained would make the refusal below fail for a
  // misleading reason.
  ASSERT_TRUE(held);
  EXPECT_EQ(Run({"open", "--dir", "run"}), kStatusFailed);
  EXPECT_EQ(err.str(), "scorvane-pool: OFFICE is open in another program; nothing was written\n");
  EXPECT_FALSE(fs::exists("run/TRANSFER"));
  EXPECT_TRUE(started.empty());

  // Dropping the lock is the only change between the two runs, so the success that follows shows
  // that the lock alone caused the refusal.
  held.reset();
  EXPECT_EQ(Run({"open", "--dir", "run"}), 0) << err.str();
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(PoolCommandTest, ChancesReadsTheFoldersPool) {
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  EXPECT_EQ(Run({"chances", "--dir", "run", "--csv"}), 0) << err.str();
  // The 17 characters are the first two column names with their commas, which shows that the
  // heading is the first thing written.
  EXPECT_EQ(out.str().substr(0, 17), "participant,name,") << out.str();
  EXPECT_NE(out.str().find(",Ann,"), std::string::npos) << out.str();
  EXPECT_EQ(Run({"chances", "--dir", "run", "OTHER"}), kStatusFailed);
  EXPECT_EQ(err.str(), "scorvane-pool: no pool OTHER in run (no OTHER.CUR)\n");
}

TEST_F(PoolCommandTest, ChancesTakesOddsFromTheCallersFolderAndAThreadCount) {
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  // The odds file is named from where the command runs, not from the pool's folder.
  Write("odds.csv", "1,100%\n");
  EXPECT_EQ(Run({"chances", "--dir", "run", "--odds", "odds.csv", "--jobs", "2"}), 0) << err.str();
  EXPECT_NE(out.str().find("each outcome weighs the product of its games' odds from odds.csv"),
            std::string::npos)
      << out.str();
  EXPECT_EQ(Run({"chances", "--dir", "run", "--odds", "nowhere.csv"}), kStatusFailed);
  EXPECT_EQ(err.str().rfind("scorvane-pool: cannot read nowhere.csv", 0), 0u) << err.str();
  // A thread count of 0 is caught as a usage error, while an odds file that cannot be read is a
  // failure of the command, with its own status.
  EXPECT_EQ(Run({"chances", "--dir", "run", "--jobs", "0"}), kStatusUsage);
}

// A list of favourites as a betting site gives it, with a European spreadsheet's semicolons.
TEST_F(PoolCommandTest, ChancesTakesEachRowsOddsForTheTeamItNamesAndSaysHowItReadThem) {
  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  // The odds belong to the team named, not to the first of the game: Otters come second in game 1,
  // take 100% and leave Gulls 0%. The money lines give 150/250 = 0.6 and 100/230 = 0.4348, which
  // add up to 1.0348. Divided by that sum they become 57.9832% and 42.0168%.
  Write("odds.csv", "OTTR;100%\nElks;-150;+130\n");
  // Otters win: Bea 1, Ann 0; then Elks (58.0 %) give Bea 2 more, Miners (42.0 %) Ann 1.
  EXPECT_EQ(Run({"chances", "--dir", "run", "--odds", "odds.csv", "--csv"}), 0) << err.str();
  // With Otters certain, two outcomes count. If Elks win, Bea has 3 points and Ann none, so
  // 57.9832 goes to Bea alone. If Miners win, both have 1 point, so 42.0168 stands in both rows as
  // a tie of two.
  EXPECT_NE(out.str().find("\r\n1,Ann,0,1,0.0000,2,42.0168,"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\r\n2,Bea,0,1,57.9832,2,42.0168,"), std::string::npos) << out.str();
  const std::string asRead =
      "Odds as read from odds.csv:\n"
      "  row 1: game 1, Lakeside Otters 100.0%, Harbor Gulls 0.0%\n"
      "  row 2: game 2, Pinecrest Elks 58.0%, Redrock Miners 42.0%\n"
      "    (money lines -150 / +130)\n";
  // With --csv the account of the odds goes to stderr, which keeps the table on standard output
  // readable by a program. The plain report below carries it within its own text.
  EXPECT_EQ(err.str(), asRead);
  EXPECT_EQ(Run({"chances", "--dir", "run", "--odds", "odds.csv"}), 0) << err.str();
  EXPECT_NE(out.str().find(asRead), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
}

TEST_F(PoolCommandTest, PdfReadsTheFoldersPrinterFile) {
  // Escape and @ is the usual printer reset, and the form feed ends the page. The @ also ends the
  // hexadecimal escape in the literal, which would take in a letter from A to F.
  Write("run/LPT1", "\x1b@STANDINGS\f");
  EXPECT_EQ(Run({"pdf", "--dir", "run", "-o", "week"}), 0) << err.str();
  // The value of -o is the start of a name, to which a number and .pdf are added. It is taken from
  // the caller's folder, not from run, where the printer file lies.
  EXPECT_EQ(out.str(), "week-1.pdf\n");
  EXPECT_TRUE(fs::is_regular_file("week-1.pdf"));
  EXPECT_EQ(Run({"pdf", "--dir", "nowhere"}), kStatusFailed);
  EXPECT_NE(err.str().find("nowhere/LPT1"), std::string::npos) << err.str();
}

TEST_F(PoolCommandTest, PdfIntoAMissingFolderSaysSo) {
  Write("run/LPT1", "\x1b@STANDINGS\f");
  EXPECT_EQ(Run({"pdf", "--dir", "run", "-o", "nowhere/week1"}), kStatusFailed);
  EXPECT_EQ(err.str(),
            "scorvane-pool: there is no folder nowhere for the PDF files (-o nowhere/week1); make "
            "it first, or give -o a folder that is there\n");
  // Unlike create with --dir, pdf does not make the folder it is asked to write to.
  EXPECT_FALSE(fs::exists("nowhere"));
}

// LPT1 keeps every printout until it is emptied; --clear empties it once all are converted.
TEST_F(PoolCommandTest, PdfClearEmptiesThePrinterFileOnceItIsConverted) {
  const std::string printout = "\x1b@STANDINGS\f";
  Write("run/LPT1", printout);
  EXPECT_EQ(Run({"pdf", "--dir", "run", "-o", "week"}), 0) << err.str();
  // A plain conversion leaves the printer file byte for byte, so the second run below converts the
  // same printout and names the same PDF again.
  EXPECT_EQ(Read("run/LPT1"), printout);
  EXPECT_EQ(Run({"pdf", "--dir", "run", "-o", "week", "--clear"}), 0) << err.str();
  EXPECT_EQ(out.str(), "week-1.pdf\nemptied run/LPT1\n");
  // The file must be emptied rather than removed. Reading alone could not tell the two apart,
  // since a missing file also reads as nothing.
  EXPECT_TRUE(fs::is_regular_file("run/LPT1"));
  EXPECT_EQ(Read("run/LPT1"), "");
}

TEST_F(PoolCommandTest, PdfClearIsRefusedWhereItCouldLoseAPrintout) {
  const std::string printout = "\x1b@STANDINGS\f";
  Write("elsewhere.prn", printout);
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"the module has the pool open",
       {"pdf", "--dir", "run", "-o", "held", "--clear"},
       kStatusFailed,
       "scorvane-pool: the pool in run is open in another program, which may still print to "
       "LPT1; convert without --clear, or end it first\n"},
      {"a spool given",
       {"pdf", "-o", "held", "--clear", "run/LPT1"},
       kStatusUsage,
       "--clear empties the folder's LPT1 once it is converted; give it no SPOOL and no "
       "--follow\nRun with --help for more information.\n"},
  };
  Write("run/LPT1", printout);
  {
    // This block plays the module holding the pool. The lock is released at its end, before the
    // link case, which would otherwise be refused for the lock and not for the link.
    PosixFileSystem files("run");
    PoolLock module = LockPool(files, "OFFICE", 0);
    for (const Case& c : cases) {
      EXPECT_EQ(Run(c.arguments), c.status) << c.name;
      EXPECT_EQ(err.str(), c.message) << c.name;
    }
  }
  // Both refusals must come before the conversion: the printout is intact and no PDF was begun.
  EXPECT_EQ(Read("run/LPT1"), printout);
  EXPECT_FALSE(fs::exists("held-1.pdf"));

  // A printer chosen by a link is left as it is.
  fs::remove("run/LPT1");
  // The target is an absolute path because a relative one would be looked up from run, where the
  // link lies, and not from the scratch folder.
  fs::create_symlink(directory_ / "elsewhere.prn", "run/LPT1");
  EXPECT_EQ(Run({"pdf", "--dir", "run", "-o", "linked", "--clear"}), kStatusFailed);
  EXPECT_EQ(err.str(),
            "scorvane-pool: --clear empties only a plain file, and run/LPT1 is a link (a printer "
            "chosen); convert without --clear\n");
  // Emptying through the link would have wiped the file it points to, so that file is checked
  // rather than the link.
  EXPECT_EQ(Read("elsewhere.prn"), printout);
  EXPECT_FALSE(fs::exists("linked-1.pdf"));
}

TEST_F(PoolCommandTest, PdfWithoutItsConverterFails) {
  Write("run/LPT1", "\x1b@STANDINGS\f");
  // The converter is looked for by way of this folder. Pointing it at the scratch folder, which
  // has none, makes the load fail while the rest of the command works as usual.
  environment.commandFolder = directory_.string();
  EXPECT_EQ(Run({"pdf", "--dir", "run"}), kStatusFailed);
  EXPECT_EQ(err.str().rfind("scorvane-pool: cannot load the PDF converter: ", 0), 0u) << err.str();
  EXPECT_FALSE(fs::exists("printout-1.pdf"));
}

TEST_F(PoolCommandTest, DemoLaysTheSamplePoolInANewFolderAndOpensIt) {
  ASSERT_EQ(Run({"demo"}), 0) << err.str();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, "/opt/scorvane/scorvane");
  EXPECT_EQ(started[0].second, (directory_ / "scorvane-demo").string());
  EXPECT_TRUE(fs::is_regular_file("scorvane-demo/OFFICE.DAT"));
  EXPECT_TRUE(fs::is_regular_file("scorvane-demo/TRANSFER"));
  // The sample must not only be there but agree with itself, so the pool is put through the check
  // subcommand as well.
  EXPECT_EQ(Run({"check", "--dir", "scorvane-demo"}), 0) << err.str();

  // Again: a fresh pool beside the first, which stays as it was.
  ASSERT_EQ(Run({"demo"}), 0) << err.str();
  ASSERT_EQ(started.size(), 2u);
  // The default name is taken by the first pool, so the second run adds a number to it instead of
  // refusing or writing over.
  EXPECT_EQ(started[1].second, (directory_ / "scorvane-demo-2").string());

  // A folder named must be new.
  EXPECT_EQ(Run({"demo", "--dir", "run"}), kStatusFailed);
  EXPECT_NE(err.str().find("cannot lay the sample pool in run: it is there already"),
            std::string::npos)
      << err.str();
  EXPECT_FALSE(fs::exists("run/OFFICE.CUR"));
  EXPECT_EQ(started.size(), 2u);
}

TEST_F(PoolCommandTest, DemoWithoutTheSamplePoolMakesNoFolder) {
  // Points at a folder without the sample files. Their absence has to be noticed before the new
  // folder is made, or fresh would be left behind with nothing in it.
  environment.commandFolder = (directory_ / "bin").string();
  EXPECT_EQ(Run({"demo", "--dir", "fresh"}), kStatusFailed);
  EXPECT_EQ(err.str().rfind("scorvane-pool: the sample pool is not installed", 0), 0u) << err.str();
  EXPECT_FALSE(fs::exists("fresh"));
}

// A command line defines whole only the subcommand it names: what it tells (help, usage errors,
// the subcommand chosen) must be what the whole definition tells.
TEST(PoolCommandDefinitionTest, NamedSubcommandAloneTellsWhatTheWholeDefinitionTells) {
  // Returns all that a command line tells as one string: both streams, and either the chosen
  // subcommand or the exit status. The flag picks the constructor, with or without the arguments
  // that let Subcommands define just the one named. Equal strings then mean that a user cannot see
  // the difference.
  auto told = [](const std::vector<std::string>& arguments, bool whole) {
    std::ostringstream out, err;
    CommandEnvironment environment{out, err, [](const std::string&, int) { return 0; }};
    CLI::App app;
    Subcommands subcommands =
        whole ? Subcommands(app, environment) : Subcommands(app, environment, arguments);
    DefinePoolCommand(app, subcommands);
    try {
      // This form of parse in CLI11 expects the arguments in reverse order, last one first, hence
      // the reversed iterators.
      app.parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
      // Reached after a successful parse, which requires a subcommand, so the list of those chosen
      // has a first element.
      out << "chose " << app.get_subcommands().front()->get_name();
    } catch (const CLI::ParseError& error) {
      // Help and version requests arrive here as exceptions too. In CLI11 they derive from
      // ParseError, and exit prints them to out with status 0, while real errors go to err.
      out << "status " << app.exit(error, out, err) << '\n';
    }
    return out.str() + "\n-- err --\n" + err.str();
  };
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    // Guards against two definitions that agree because both lack the same thing.
    const char* shows;  // something only the whole definition of the subcommand shows
  } cases[] = {
      {"help", {"--help"}, "Each subcommand explains itself"},
      {"version", {"--version"}, SCORVANE_VERSION},
      {"a subcommand's help", {"create", "--help"}, "--overwrite"},
      {"help before the subcommand", {"--help", "chances"}, "--jobs"},
      {"nested subcommands listed", {"picks", "--help"}, "gather"},
      {"a nested subcommand's help", {"picks", "gather", "--help"}, "--forms"},
      {"no subcommand", {}, "A subcommand is required"},
      {"an unknown subcommand", {"frobnicate", "--dir", "x"}, "A subcommand is required"},
      {"an unknown option", {"chances", "--tie"}, "--tie"},
      {"a second subcommand", {"results", "check"}, "chose results"},
  };
  for (const Case& c : cases) {
    const std::string whole = told(c.arguments, true);
    // The whole definition is the measure, and the narrowed one must match it to the letter,
    // including for lines that name an unknown subcommand or none.
    EXPECT_EQ(told(c.arguments, false), whole) << c.name;
    EXPECT_NE(whole.find(c.shows), std::string::npos) << c.name << ": " << whole;
  }
}

TEST_F(PoolCommandTest, VersionNeedsNoSubcommand) {
  EXPECT_EQ(Run({"--version"}), 0) << err.str();
  // The version is a string literal set at build time, joined here to its neighbours by the
  // compiler, so the expected text follows the version being built.
  EXPECT_EQ(out.str(), "scorvane-pool " SCORVANE_VERSION "\n");
}

// The one entry: every subcommand says what it needs of a pool, and each that reads one (by the
// entry, or several by itself as season does) tells a file that does not load in the same words.
// A subcommand added without its row here fails the first check.
TEST_F(PoolCommandTest, EverySubcommandEntersAPoolOneWay) {
  struct Row {
    const char* name;
    PoolUse use;
    std::vector<std::string> arguments;  // over a pool in run/ whose .DAT is damaged
  };
  // Rows without arguments are checked for their declared use alone. The others carry arguments
  // good enough to get as far as loading the pool, so that the damage is what stops them. For
  // serve, port 0 lets the system pick a free one, and the command has to fail before it starts to
  // serve or the test would not end.
  const std::vector<Row> rows = {
      {"create", PoolUse::kNone, {}},
      {"open", PoolUse::kChange, {"open", "--dir", "run"}},
      {"results", PoolUse::kRead, {"results", "--dir", "run"}},
      {"enter", PoolUse::kChange, {"enter", "--dir", "run", "1", "GULL"}},
      {"correct", PoolUse::kChange, {"correct", "--dir", "run", "1", "GULL"}},
      {"undo", PoolUse::kChange, {"undo", "--dir", "run"}},
      {"check", PoolUse::kRead, {}},  // tells the files' disagreements itself
      {"rebuild", PoolUse::kChange, {"rebuild", "--dir", "run"}},
      {"chances", PoolUse::kRead, {"chances", "--dir", "run"}},
      {"pdf", PoolUse::kNone, {}},
      {"export", PoolUse::kRead, {"export", "--dir", "run", "--out", "out"}},
      {"season", PoolUse::kNone, {"season", "run", "--out", "out"}},
      {"tiebreak", PoolUse::kChange, {"tiebreak", "--dir", "run", "41"}},
      {"history", PoolUse::kRead, {}},  // reads the journal alone
      {"picks", PoolUse::kNone, {}},
      {"demo", PoolUse::kNone, {}},
      // The pool may not be made yet (each page finds it); one made is read before serving.
      {"serve",
       PoolUse::kNone,
       {"serve", "--listen", "127.0.0.1:0", "--forms", "run", "--dir", "run"}},
  };
  CLI::App app;
  Subcommands subcommands(app, environment);
  DefinePoolCommand(app, subcommands);
  std::vector<std::string> defined;
  // Given an empty filter, CLI11 returns the subcommands that are defined. Without an argument it
  // would return those chosen by a parse, and none has taken place here.
  for (const CLI::App* subcommand : app.get_subcommands({}))
    defined.push_back(subcommand->get_name());
  std::vector<std::string> listed;
  for (const Row& row : rows) listed.push_back(row.name);
  // Sorted on both sides, so the order of rows and definitions does not matter, but a name
  // missing, added or listed twice does.
  std::sort(defined.begin(), defined.end());
  std::sort(listed.begin(), listed.end());
  // Stops the test at once, since the loops below look up the use of each row by its name.
  ASSERT_EQ(defined, listed);

  ASSERT_EQ(Create("OFFICE"), 0) << err.str();
  fs::remove("run/TRANSFER");
  std::string whole;
  {
    // Keeps the good bytes of .DAT, from which the damaged version is cut. The stream is closed at
    // the end of the block, before the file is removed and written again.
    std::ifstream dat("run/OFFICE.DAT", std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(dat), {});
  }
  struct Damage {
    const char* name;
    std::string bytes;  // of .DAT; none: it is missing
    const char* told;   // how every subcommand that reads the pool begins to tell it
  };
  // The cut keeps the first 100 bytes, which must be less than the whole file for a record to be
  // missing. A larger cut than the file would leave it undamaged.
  const std::vector<Damage> damages = {
      {"missing",
       {},
       "scorvane-pool: OFFICE cannot be opened: run/OFFICE.DAT is missing (error 53"},
      {"cut", whole.substr(0, 100),
       "scorvane-pool: OFFICE cannot be opened: run/OFFICE.DAT ends before its last record "
       "(error 62"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    fs::remove("run/OFFICE.DAT");
    // Removing the file first lets one step cover both kinds of damage: with no bytes to write it
    // simply stays missing.
    if (!damage.bytes.empty()) std::ofstream("run/OFFICE.DAT", std::ios::binary) << damage.bytes;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(subcommands.UseOf(row.name), row.use);
      if (row.arguments.empty()) continue;
      EXPECT_EQ(Run(row.arguments), kStatusFailed);
      // The beginning must be the same for all subcommands that load the pool, whether they go
      // through the common entry or read it themselves. The rest of the line, after the error
      // number, is checked by its advice.
      EXPECT_EQ(err.str().rfind(damage.told, 0), 0u) << err.str();
      EXPECT_NE(err.str().find("; put back a copy of it from before the damage, or make the pool "
                               "again with scorvane-pool create --dir run --name OFFICE"),
                std::string::npos)
          << err.str();
      // Both export and season are given this folder for their output, and a pool that does not
      // load must stop them before they make it.
      EXPECT_FALSE(fs::exists("out"));
    }
  }
  // Checked after all rows, so it covers open, the one that would have written TRANSFER and
  // started the module.
  EXPECT_FALSE(fs::exists("run/TRANSFER"));
  EXPECT_TRUE(started.empty());
}

}  // namespace
}  // namespace scorvane::command
