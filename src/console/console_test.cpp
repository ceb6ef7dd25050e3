/*
 * Drives a Console through a scripted terminal and checks what it returns, what its screen holds
 * and how often the bell sounded. Each test queues its keys before the call that reads them, as
 * nothing is typed while a call waits. TypeAhead stands for keys that have already arrived and are
 * taken in at a boundary; Type supplies the keys for a later wait, which a discard beforehand
 * leaves alone.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "support/console_fixture.h"
#include "support/headless_terminal.h"

namespace scorvane {
namespace {

using ConsoleTest = testing::ConsoleFixture;

TEST_F(ConsoleTest, LineEntryEchoesTakesBackspaceAndEndsOnTheNextRow) {
  console.Locate(16, 28);
  terminal.Type("12");
  terminal.Type(kKeyBackspace);
  terminal.TypeLine("5");
  EXPECT_EQ(console.ReadLine(), "15");
  // Column 28 is index 27 of the row text. The 5 replaces the erased 2 in column 29, and column 30
  // was not touched.
  EXPECT_EQ(console.screen().RowText(16).substr(27, 3), "15 ");
  EXPECT_EQ(console.screen().row(), 17);
  EXPECT_EQ(console.screen().column(), 1);
}

TEST_F(ConsoleTest, LineEntryIgnoresExtendedKeysAndControlCodes) {
  terminal.Type(Key::Extended(59));
  // The literal is split because "\x01A" would be read as one hex escape.
  terminal.Type(
      "\x01"
      "A");
  terminal.TypeLine("");
  EXPECT_EQ(console.ReadLine(), "A");
}

TEST_F(ConsoleTest, F5DuringALineEntryActsOnlyAfterEnter) {
  ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
  terminal.Type("7");
  terminal.Type(kKeyF5);
  terminal.Type("8");
  terminal.Type(kKeyEnter);
  EXPECT_THROW(console.ReadLine(), ReturnToMenu);
  EXPECT_EQ(terminal.bells(), 1);
  // The 8 and ENTER were read after F5, so the press did not cut the entry short.
  EXPECT_TRUE(terminal.scriptDone());
  // The typed text was echoed; nothing else happened before ENTER.
  EXPECT_EQ(console.screen().RowText(1).substr(0, 2), "78");
}

TEST_F(ConsoleTest, PlainReturnSoundsNoBell) {
  ArmedReturnKey armed(console.trap(), ReturnAction::kPlainReturn);
  // The key has arrived before Print is called, so the boundary at the start of Print finds it and
  // throws.
  terminal.TypeAhead(kKeyF5);
  EXPECT_THROW(console.Print("x"), ReturnToMenu);
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(ConsoleTest, F5WhileDisarmedIsAnOrdinaryKey) {
  terminal.Type(kKeyF5);
  EXPECT_EQ(console.WaitKey(), kKeyF5);
}

TEST_F(ConsoleTest, DisarmingForgetsAPressNotYetActedOn) {
  // The trap is pressed directly, without a key, so that only Disarm stands between the press and
  // the boundary in Print.
  console.trap().Arm(ReturnAction::kBeepAndReturn);
  console.trap().Press();
  console.trap().Disarm();
  EXPECT_NO_THROW(console.Print("x"));
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(ConsoleTest, F5DuringAKeyWaitActsAtOnce) {
  ArmedReturnKey armed(console.trap(), ReturnAction::kBeepAndReturn);
  terminal.Type(kKeyF5);
  terminal.Type("x");
  EXPECT_THROW(console.WaitKey(), ReturnToMenu);
  // The x is still unread: the throw came before another key was taken.
  EXPECT_EQ(terminal.keysLeft(), 1u);
}

TEST_F(ConsoleTest, KeysTypedAheadSurviveBoundariesAndADiscardRemovesThem) {
  terminal.TypeAhead("ab");
  console.Print("x");  // a boundary takes the keys in, in order
  // PollKey takes only the a; the b stays queued, so the discard has something to remove.
  EXPECT_EQ(console.PollKey(), Key::Char('a'));
  console.DiscardTypeahead();
  EXPECT_EQ(console.PollKey(), std::nullopt);
  terminal.Type("c");
  EXPECT_EQ(console.WaitKey(), Key::Char('c'));
}

TEST_F(ConsoleTest, ReadKeyKeepsWhatWasTypedAhead) {
  terminal.TypeAhead("q");
  terminal.Type("r");
  EXPECT_EQ(console.ReadKey(), Key::Char('q'));
}

TEST_F(ConsoleTest, AScriptThatRunsOutFailsInsteadOfHanging) {
  // Without a scripted key the blocking read throws, which turns a missing key into a test
  // failure.
  EXPECT_THROW(console.WaitKey(), ScriptExhausted);
}

TEST_F(ConsoleTest, ColoursTheConsoleDoesNotAcceptAreError5) {
  struct Case {
    Colours colours;
    bool accepted;
  };
  // The accepted case has the highest value in all three places; the refused ones go one past a
  // limit in a single place, or below zero.
  const Case cases[] = {{{31, 7, 15}, true},
                        {{32, 0, 0}, false},
                        {{7, 8, 0}, false},
                        {{7, 0, 16}, false},
                        {{-1, 0, 0}, false}};
  for (const Case& c : cases) {
    // Packs the three numbers into one for the trace: 31, 7, 15 shows as 310715.
    SCOPED_TRACE(c.colours.foreground * 10000 + c.colours.background * 100 + c.colours.border);
    if (c.accepted) {
      EXPECT_NO_THROW(console.SetColours(c.colours));
    } else {
      try {
        console.SetColours(c.colours);
        // Reached only if no error was thrown, so a wrongly accepted colour does not pass
        // unnoticed.
        ADD_FAILURE() << "accepted";
      } catch (const NumberedError& failure) {
        EXPECT_EQ(failure.number(), error::kValueOutOfRange);
      }
    }
  }
}

TEST_F(ConsoleTest, TheScreenIsShownBeforeEveryWait) {
  console.Locate(5, 5);
  console.Print("WAITING");
  terminal.Type("k");
  console.WaitKey();
  // Print changes only the screen in memory, so the text can be seen here because the wait showed
  // it first. Starting in column 5 leaves four blanks before it.
  EXPECT_EQ(ShownRow(5), "    WAITING");
}

}  // namespace
}  // namespace scorvane
