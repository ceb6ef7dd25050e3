#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "support/headless_terminal.h"
#include "support/screen_text.h"

namespace scorvane::testing {

// A console over a headless terminal, for the tests of the console and its screen pieces.
class ConsoleFixture : public ::testing::Test {
 protected:
  // Row r as the terminal last showed it, trailing blanks dropped.
  std::string ShownRow(int row) const { return TrimmedRow(terminal.screen(), row); }
  // Row r of what the console holds now: the console shows it first.
  std::string CurrentRow(int row) {
    console.Show();
    return ShownRow(row);
  }
  // The console's screen now, as UTF-8 text for comparing with a Picture.
  std::string CurrentPicture() {
    console.Show();
    return ScreenPicture(terminal.screen());
  }

  HeadlessTerminal terminal;
  Console console{terminal};
};

}  // namespace scorvane::testing
