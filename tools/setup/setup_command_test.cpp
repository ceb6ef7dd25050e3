#include "setup/setup_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "pool/memory_file_system.h"

namespace scorvane::setup {
namespace {

std::optional<SetupCommandLine> Parse(std::vector<std::string> arguments, std::string& error) {
  return ParseSetupCommandLine(arguments, "SEP 14 2025", error);
}

TEST(SetupCommandTest, DefaultsFollowThePoolName) {
  std::string error;
  auto line = Parse({"--name", "OFFICE", "teams.csv", "picks.csv"}, error);
  ASSERT_TRUE(line) << error;
  EXPECT_EQ(line->teamsPath, "teams.csv");
  EXPECT_EQ(line->picksPath, "picks.csv");
  EXPECT_EQ(line->options.poolName, "OFFICE");
  EXPECT_EQ(line->options.title, "OFFICE POOL");
  EXPECT_EQ(line->options.date, "SEP 14 2025");
  EXPECT_EQ(line->options.colours, (Colours{14, 1, 1}));
  EXPECT_EQ(line->folder, ".");
  EXPECT_FALSE(line->overwrite || line->start);
}

TEST(SetupCommandTest, TakesEveryOption) {
  std::string error;
  auto line =
      Parse({"--title",   "T",       "--date",  "D",   "--subtitle",  "S",       "--first",    "1",
             "--second",  "2",       "--third", "3",   "--closing1",  "C1",      "--closing2", "C2",
             "--colours", "15,4,12", "--dir",   "run", "--overwrite", "--start", "--module",   "m",
             "a",         "b"},
            error);
  ASSERT_TRUE(line) << error;
  const SetupOptions& o = line->options;
  EXPECT_EQ(o.poolName, "POOL");
  EXPECT_EQ(std::vector<std::string>({o.title, o.date, o.sheetSubtitle, o.placeText1, o.placeText2,
                                      o.placeText3, o.closingText1, o.closingText2}),
            std::vector<std::string>({"T", "D", "S", "1", "2", "3", "C1", "C2"}));
  EXPECT_EQ(o.colours, (Colours{15, 4, 12}));
  EXPECT_EQ(line->folder, "run");
  EXPECT_EQ(line->modulePath, "m");
  EXPECT_TRUE(line->overwrite && line->start);
}

TEST(SetupCommandTest, RefusesWhatItDoesNotUnderstand) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"teams.csv"}, "give the teams file and the picks file"},
      {{"a", "b", "c"}, "give the teams file and the picks file"},
      {{"--title"}, "--title needs a value"},
      {{"--colour", "1,1,1", "a", "b"}, "unknown option --colour"},
      {{"--colours", "14,1", "a", "b"},
       "--colours takes three numbers separated by commas, as 14,1,1"},
      {{"--colours", "14,1,1,", "a", "b"},
       "--colours takes three numbers separated by commas, as 14,1,1"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.arguments, error));
    EXPECT_EQ(error, c.error);
  }
}

TEST(SetupCommandTest, WritesNothingWhenAnythingIsWrong) {
  std::string error;
  auto line = Parse({"--name", "TINY", "teams.csv", "picks.csv"}, error);
  ASSERT_TRUE(line);
  MemoryFileSystem files;
  std::ostringstream out, err;
  int status =
      RunSetup(*line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,3,1\nBea,1,2\n", files, out, err);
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
  std::string error;
  auto line = Parse({"--name", "TINY", "--dir", "run", "teams.csv", "picks.csv"}, error);
  ASSERT_TRUE(line);
  MemoryFileSystem files;
  std::ostringstream out, err;
  EXPECT_EQ(RunSetup(*line, "Team,Short\nA,A\nB,B\n", "Name,G1,P1\nAnn,B,1\n", files, out, err), 0);
  EXPECT_EQ(out.str(),
            "Pool TINY: 2 teams (1 game), 1 participant; wrote TINY.DAT, TINY.CUR and TRANSFER in "
            "run.\n");
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(files.Get("TINY.DAT"),
            "\"A\",\"A\"\r\n\"B\",\"B\"\r\n\"Ann\",2,1\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

}  // namespace
}  // namespace scorvane::setup
