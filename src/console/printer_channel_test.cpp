/*
 * Checks the bytes and the column count a PrinterChannel produces, using a sink that keeps what it
 * is given and a console over a headless terminal. The fixture gives each test its own terminal,
 * console, sink and channel. Expected strings spell out the inserted line ends and blanks.
 */
#include "console/printer_channel.h"

#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "console/console.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"

namespace scorvane {
namespace {

class PrinterChannelTest : public ::testing::Test {
 protected:
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink sink;
  PrinterChannel printer{sink, console};
};

TEST_F(PrinterChannelTest, TabToAColumnAlreadyPassedEndsTheLineFirst) {
  printer.Print(std::string(25, 'x'));
  printer.Tab(20);
  printer.Print("Y");
  EXPECT_EQ(sink.bytes(), std::string(25, 'x') + "\r\n" + std::string(19, ' ') + "Y");
}

TEST_F(PrinterChannelTest, ColumnCountRulesForControlCodes) {
  struct Case {
    const char* name;
    std::string sent;
    int count;
  };
  // The escape case joins two strings because E is a hex digit and would otherwise be read as part
  // of the \x1b escape.
  const Case cases[] = {
      {"escape letter counts one", std::string("\x1b") + "E", 1},
      {"carriage return restarts", "ABC\rD", 1},
      {"line feed leaves it", "AB\nC", 3},
      {"backspace takes one back", "AB\b", 1},
      {"backspace stops at zero", "\b\b", 0},
      {"other control codes leave it", "\x0e\x0fZ\x12", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterChannel fresh(sink, console);
    fresh.Print(c.sent);
    EXPECT_EQ(fresh.columnCount(), c.count);
  }
}

TEST_F(PrinterChannelTest, ReachingTheWidthSendsALineEndAtOnce) {
  printer.Print(std::string(80, 'a'));
  EXPECT_EQ(sink.bytes(), std::string(80, 'a') + "\r\n");
  EXPECT_EQ(printer.columnCount(), 0);
}

TEST_F(PrinterChannelTest, AnItemLongerThanTheRoomLeftStartsANewLine) {
  printer.Print(std::string(75, 'a'));
  // Seven characters meet 80 - 75 = 5 free places, so the line end goes out before the item rather
  // than inside it.
  printer.Print("BCDEFG");
  EXPECT_EQ(sink.bytes(), std::string(75, 'a') + "\r\nBCDEFG");
}

TEST_F(PrinterChannelTest, WiderLinesForCondensedPrint) {
  printer.SetWidth(132);
  printer.Print(std::string(100, 'a'));
  // Column 123 means a count of 122, so 22 blanks follow the 100 letters; at the default width the
  // letters alone would wrap.
  printer.Tab(123);
  printer.Print("Z");
  EXPECT_EQ(sink.bytes(), std::string(100, 'a') + std::string(22, ' ') + "Z");
}

TEST_F(PrinterChannelTest, FormsAndLineEnds) {
  printer.PrintNumberItem(7);
  printer.PrintPattern(-5);
  printer.PrintTextField(" 7");
  printer.LineEnd();
  // The three pieces are " 7 ", " -5" and " 7 ".
  EXPECT_EQ(sink.bytes(), " 7  -5 7 \r\n");
}

TEST_F(PrinterChannelTest, APendingReturnKeyStopsBetweenTwoPrintSteps) {
  ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
  printer.PrintLine("FIRST");
  terminal.TypeAhead(kKeyF5);
  // Print meets its step boundary before touching the sink, so nothing of SECOND is written.
  EXPECT_THROW(printer.PrintLine("SECOND"), ReturnToMenu);
  EXPECT_EQ(sink.bytes(), "FIRST\r\n");
  EXPECT_EQ(terminal.bells(), 1);
}

TEST_F(PrinterChannelTest, AFailingSinkRaisesItsErrorAfterTheBytesBeforeIt) {
  sink.FailAtByte(3, error::kPrinterOutOfPaper);
  try {
    printer.Print("ABCDEF");
    FAIL() << "no error";
  } catch (const NumberedError& failure) {
    EXPECT_EQ(failure.number(), error::kPrinterOutOfPaper);
  }
  EXPECT_EQ(sink.bytes(), "ABC");
}

}  // namespace
}  // namespace scorvane
