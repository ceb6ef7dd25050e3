#include "app/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/error.h"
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

TEST_F(RunProgramTest, AfterAPrinterFailureContinueShowsTheMenuWithEverythingKept) {
  printerSink.FailAtByte(20, error::kPrinterOutOfPaper);
  Type("6");
  TypeLine("3");  // participant 3's pick report
  Type("c");      // continue
  Type("6");
  TypeLine("3");  // the same report again, now on a working printer
  Type("E");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kLeft);
  EXPECT_TRUE(terminal.scriptDone());
  // The part printed before the failure stays; the second report follows it whole.
  ASSERT_GT(Printed().size(), 40u);
  EXPECT_EQ(Printed().substr(20, 2), "\x1b@");
  EXPECT_EQ(printerSink.opens(), 2);
  EXPECT_EQ(printerSink.closes(), 2);
}

TEST_F(RunProgramTest, AnyOtherKeyOnTheDeviceScreenEndsTheProgram) {
  printerSink.FailAtByte(0, error::kPrinterWriteFault);
  Type("6");
  TypeLine("1");
  Type("x");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kEndedOnError);
  // Where the memory printer reports its failures.
  EXPECT_EQ(ScreenLine(5).substr(26),
            "\xBA DEVICE ERROR 25 AT " + std::to_string(kMemoryPrinterLocation) + "  \xBA");
  EXPECT_EQ(ScreenLine(21).substr(24, 28), "C - To continue the program.");
}

// Requests a stop (as SIGTERM would) at the first poll at which the console's screen shows text.
void StopWhenShown(HeadlessTerminal& terminal, const Console& console, std::string text) {
  terminal.AtPoll(1, [&console, text](HeadlessTerminal& t) {
    if (console.screen().Text().find(text) != std::string::npos) {
      t.RequestStop();
    } else {
      StopWhenShown(t, console, text);
    }
  });
}

TEST_F(RunProgramTest, AStopRequestEndsAPrintoutAtItsNextPrintStep) {
  Type("2");
  TypeLine("10");
  StopWhenShown(terminal, console, "NOW PRINTING COPY NO. 2");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kStopped);
  // Copy 1 went out whole; the restoring codes of the last copy never did.
  EXPECT_EQ(std::count(Printed().begin(), Printed().end(), '\f'), 1);
  EXPECT_EQ(Printed().find("\x12\x1bU"), std::string::npos);
  EXPECT_EQ(printerSink.closes(), 1);
}

TEST_F(RunProgramTest, AStopRequestDuringStoringLetsTheStoreFinish) {
  Type("3");
  TypeLine("HOYBSZC");
  TypeLine("8");
  TypeLine("Y");
  StopWhenShown(terminal, console, "CALCULATING TOTALS");
  EXPECT_EQ(RunWholeProgram(), ProgramOutcome::kStopped);
  EXPECT_EQ(File("OFFICE.RES"), "8,7,4\r\n");
  EXPECT_EQ(File("OFFICE.CUR").substr(0, 8), "20,28,1,");
  EXPECT_FALSE(files.Exists("STORE.JNL"));
}

TEST_F(RunProgramTest, AnOperationThatRunsOutOfScriptDoesNotHang) {
  Type("2");
  EXPECT_THROW(RunWholeProgram(), ScriptExhausted);
}

}  // namespace
}  // namespace scorvane
