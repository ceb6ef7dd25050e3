// The week's subcommands run as the operator runs them, on a pool the module itself stored in a
// scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command/pool_command.h"
#include "weekops/module_store_test_support.h"

namespace scorvane::command {
namespace {

namespace fs = std::filesystem;
using weekops::testing::Files;
using weekops::testing::StoredByModule;

// Six teams, four participants; see the week operations' own tests for their picks.
scorvane::testing::PoolBuilder SmallPool() {
  scorvane::testing::PoolBuilder builder;
  builder.teams = 6;
  builder.participants = 4;
  return builder;
}

class WeekSubcommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("scorvane_week_subcommands_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "run");
    previous_ = fs::current_path();
    fs::current_path(root_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(root_);
  }

  // Lays the files into run/.
  static void Lay(const Files& files) {
    for (const auto& [name, bytes] : files) std::ofstream("run/" + name, std::ios::binary) << bytes;
  }
  // The files of run/.
  static Files Folder() {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator("run")) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    return files;
  }

  int Run(const std::vector<std::string>& arguments) {
    out.str("");
    err.str("");
    return RunPoolCommand(arguments, environment);
  }

  fs::path root_, previous_;
  std::ostringstream out, err;
  CommandEnvironment environment{out, err, [](const std::string&) { return 0; }, "scorvane"};
};

TEST_F(WeekSubcommandsTest, ResultsListsTheStoredResults) {
  Lay(StoredByModule(SmallPool(), {{6}, {3, true}}));
  EXPECT_EQ(Run({"results", "--dir", "run"}), 0);
  EXPECT_EQ(out.str(), "game 3: TEAM 6 defeated TEAM 5\ngame 2: TEAM 3 tied with TEAM 4\n");
}

TEST_F(WeekSubcommandsTest, CheckFindsAHandEdit) {
  Lay(StoredByModule(SmallPool(), {{1}, {3, true}}));
  EXPECT_EQ(Run({"check", "--dir", "run"}), 0);
  EXPECT_EQ(out.str(), "OFFICE: the files agree\n");

  // A result appended by hand: the count and the standings no longer agree with it.
  std::ofstream("run/OFFICE.RES", std::ios::binary | std::ios::app) << "6,5,4\r\n";
  EXPECT_EQ(Run({"check", "--dir", "run"}), 1);
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
            "OFFICE.RES: holds 3 records; .CUR counts 2 games played");
  EXPECT_NE(err.str().find("the files disagree"), std::string::npos);
}

}  // namespace
}  // namespace scorvane::command
