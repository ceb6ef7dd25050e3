#include "setup/setup_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// What could feed the reader without end, or fill the memory, is refused before it is read.
TEST(SetupCommandTest, ReadsOnlyRegularFilesOfASaneSize) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("scorvane_setup_input_" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string csv = (dir / "teams.csv").string();
  std::ofstream(csv) << "Team,Short\nA,A\n";
  std::string fifo = (dir / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string large = (dir / "large.csv").string();
  std::ofstream(large).close();
  fs::resize_file(large, kMaxInputFileBytes + 1);
  std::string atLimit = (dir / "limit.csv").string();
  std::ofstream(atLimit).close();
  fs::resize_file(atLimit, kMaxInputFileBytes);

  std::string problem;
  EXPECT_EQ(ReadInputFile(csv, problem), "Team,Short\nA,A\n");
  EXPECT_EQ(ReadInputFile(atLimit, problem)->size(), kMaxInputFileBytes);
  struct Case {
    std::string path;
    std::string problem;
  } refused[] = {
      {"/dev/zero", "/dev/zero is not a regular file; give a spreadsheet saved as CSV"},
      {fifo, fifo + " is not a regular file; give a spreadsheet saved as CSV"},
      {dir.string(), dir.string() + " is not a regular file; give a spreadsheet saved as CSV"},
      {large, large + " is larger than 16 MB; a pool's spreadsheet is a few kilobytes"},
      {(dir / "none.csv").string(),
       "cannot read " + (dir / "none.csv").string() + ": No such file or directory"},
  };
  for (const Case& c : refused) {
    problem.clear();
    EXPECT_FALSE(ReadInputFile(c.path, problem)) << c.path;
    EXPECT_EQ(problem, c.problem);
  }
  fs::remove_all(dir);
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
