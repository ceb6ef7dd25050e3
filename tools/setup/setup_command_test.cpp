#include "setup/setup_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pool/memory_file_system.h"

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

TEST(SetupCommandTest, WritesNothingWhenAnythingIsWrong) {
  SetupCommandLine line = Line("TINY");
  MemoryFileSystem files;
  std::ostringstream out, err;
  int status =
      RunSetup(line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,3,1\nBea,1,2\n", files, out, err);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(files.files().empty());
  EXPECT_EQ(err.str(),
            "picks.csv, row 2, column B: team 3 is not in game 1 (team 1 A v team 2 B)\n"
            "picks.csv, row 3, column C: the confidence value \"2\" for game 1 is not a whole "
            "number from 1 to 1\n"
            "2 problems; nothing was written.\n");
  EXPECT_EQ(out.str(), "");
}

TEST(SetupCommandTest, TellsWhatItWrote) {
  SetupCommandLine line = Line("TINY", "run");
  MemoryFileSystem files;
  std::ostringstream out, err;
  EXPECT_EQ(RunSetup(line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,B,1\n", files, out, err), 0);
  EXPECT_EQ(out.str(),
            "Pool TINY: 2 teams (1 game), 1 participant; wrote TINY.DAT, TINY.CUR and TRANSFER in "
            "run.\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(files.Get("TINY.DAT"),
            "\"A\",\"A\"\r\n\"B\",\"B\"\r\n\"Ann\",2,1\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(SetupCommandTest, KeepsTheTiebreakerBesideThePoolAndDropsAReplacedOne) {
  SetupCommandLine line;
  line.options.poolName = "TINY";
  line.overwrite = true;
  MemoryFileSystem files;
  std::ostringstream out, err;
  const std::string teams = "Team,Short\nA,A\nB,B\n";
  ASSERT_EQ(
      RunSetup(line, teams, "Name,G1,P1,Tiebreaker\nAnn,B,1,41\nBea,A,1,37\n", files, out, err), 0)
      << err.str();
  EXPECT_EQ(files.Get("TINY.TIE"), "2,-1\r\n1,41\r\n2,37\r\n");
  EXPECT_NE(out.str().find("wrote TINY.DAT, TINY.CUR, TINY.TIE and TRANSFER"), std::string::npos);
  files.Remove("TRANSFER", 0);
  ASSERT_EQ(RunSetup(line, teams, "Name,G1,P1\nAnn,B,1\n", files, out, err), 0) << err.str();
  EXPECT_FALSE(files.Exists("TINY.TIE"));
}

}  // namespace
}  // namespace scorvane::setup
