/*
 * Runs RunSetup on an in-memory file system with teams and picks written inline, and checks the
 * refusal's lines, the summary and the stored bytes. The pools have two teams and so a single
 * game, which leaves 1 as the only valid confidence value.
 */
#include "setup/setup_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "support/refusal_of.h"

namespace scorvane::setup {
namespace {

SetupCommandLine Line(const std::string& poolName, const std::string& folder = ".") {
  SetupCommandLine line;
  line.options.poolName = poolName;
  line.teamsPath = "teams.csv";
  line.picksPath = "picks.csv";
  line.folder = folder;
  return line;
}

void IgnoreWarning(const std::string&) {}

TEST(SetupCommandTest, WritesNothingWhenAnythingIsWrong) {
  SetupCommandLine line = Line("TINY");
  MemoryFileSystem files;
  std::optional<Refusal> refusal = testing::RefusalOf([&] {
    RunSetup(line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,3,1\nBea,1,2\n", files,
             IgnoreWarning);
  });
  ASSERT_TRUE(refusal) << "not refused";
  // The faults stand in different rows, so both being listed shows that reading goes on after the
  // first. Rows count from the header, which puts Ann in row 2.
  EXPECT_EQ(refusal->listing(),
            (std::vector<std::string>{
                "picks.csv, row 2, column B: team 3 is not in game 1 (team 1 A v team 2 B)",
                "picks.csv, row 3, column C: the confidence value \"2\" for game 1 is not a "
                "whole number from 1 to 1",
                "2 problems; nothing was written."}));
  EXPECT_TRUE(files.files().empty());
}

TEST(SetupCommandTest, TellsWhatItWrote) {
  SetupCommandLine line = Line("TINY", "run");
  MemoryFileSystem files;
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& warning) { warnings.push_back(warning); };
  EXPECT_EQ(RunSetup(line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,B,1\n", files, warn),
            "Pool TINY: 2 teams (1 game), 1 participant; wrote TINY.DAT, TINY.CUR, TINY.NAM (the "
            "names as given) and TRANSFER in run.");
  EXPECT_EQ(warnings, std::vector<std::string>{});
  // Ann's pick was given as B and is stored as the team's number, 2, followed by the confidence
  // value 1.
  EXPECT_EQ(files.Get("TINY.DAT"),
            "\"A\",\"A\"\r\n\"B\",\"B\"\r\n\"Ann\",2,1\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(SetupCommandTest, KeepsTheTiebreakerBesideThePoolAndDropsAReplacedOne) {
  SetupCommandLine line;
  line.options.poolName = "TINY";
  line.overwrite = true;
  MemoryFileSystem files;
  const std::string teams = "Team,Short\nA,A\nB,B\n";
  const std::string done = RunSetup(line, teams, "Name,G1,P1,Tiebreaker\nAnn,B,1,41\nBea,A,1,37\n",
                                    files, IgnoreWarning);
  // After the first line comes one line per participant, numbered in the order of the picks file:
  // 41 is Ann's guess and 37 Bea's.
  EXPECT_EQ(files.Get("TINY.TIE"), "2,-1\r\n1,41\r\n2,37\r\n");
  EXPECT_NE(
      done.find("wrote TINY.DAT, TINY.CUR, TINY.TIE, TINY.NAM (the names as given) and TRANSFER"),
      std::string::npos);
  files.Remove("TRANSFER", 0);
  // These picks have no Tiebreaker column, so the new pool gets no .TIE file. If the old one
  // stayed, its guesses would be read as those of the new participants.
  RunSetup(line, teams, "Name,G1,P1\nAnn,B,1\n", files, IgnoreWarning);
  EXPECT_FALSE(files.Exists("TINY.TIE"));
}

}  // namespace
}  // namespace scorvane::setup
