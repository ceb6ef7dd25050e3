#include "app/run_program.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace scorvane {
namespace {

using testing::PoolBuilder;
using testing::ProgramFixture;

class RunProgramTest : public ProgramFixture {
 protected:
  void SetUp() override { PoolBuilder().WriteTo(files); }
};

TEST_F(RunProgramTest, LeavingClearsTheScreenWhiteOnBlackAndWritesNothing) {
  auto before = files.files();
  before.erase("TRANSFER");
  Type("e");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kLeft);
  EXPECT_EQ(ScreenText(), std::string(24, '\n'));
  EXPECT_EQ(Cell(1, 1), (Screen::Cell{' ', 7, 0}));
  EXPECT_EQ(Cell(25, 80), (Screen::Cell{' ', 7, 0}));
  EXPECT_EQ(console.screen().row(), 1);
  EXPECT_EQ(console.screen().column(), 1);
  EXPECT_EQ(files.files(), before);
}

TEST_F(RunProgramTest, TheMenuComesBackAfterEachOperation) {
  // The pick listing: F5 then ENTER returns to the menu, which takes the next choice.
  Type("6");
  PressF5();
  TypeLine("");
  Type("E");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kLeft);
  EXPECT_TRUE(terminal.scriptDone());
}

TEST_F(RunProgramTest, AnOperationThatRunsOutOfScriptDoesNotHang) {
  Type("2");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
}

}  // namespace
}  // namespace scorvane
