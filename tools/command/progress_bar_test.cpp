#include "command/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace scorvane::command {
namespace {

TEST(ProgressLineTest, BarPercentageAndTimeLeft) {
  struct Case {
    double done, taken;
    const char* line;
  };
  const Case cases[] = {
      {0.0, 0.5, "[....................]   0%"},
      {0.5, 3, "[##########..........]  50%  about 3 s left"},
      {0.25, 40, "[#####...............]  25%  about 2 min 0 s left"},
      {0.999, 10, "[###################.]  99%  about 0 s left"},
      {1.0, 12, "[####################] 100%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.done, c.taken), c.line) << c.done;
}

TEST(ProgressStyleTest, OnlyATerminalThatMayBeDrawnOverGetsTheBar) {
  struct Case {
    const char* name;
    bool onTerminal;
    const char* term;
    bool colourTurnedOff;
    ProgressStyle style;
  };
  const Case cases[] = {
      {"a terminal", true, "xterm-256color", false, ProgressStyle::kRedrawn},
      {"TERM=dumb", true, "dumb", false, ProgressStyle::kLines},
      {"no TERM", true, nullptr, false, ProgressStyle::kLines},
      {"NO_COLOR", true, "xterm-256color", true, ProgressStyle::kLines},
      {"a pipe", false, "xterm-256color", false, ProgressStyle::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressStyleFor(c.onTerminal, c.term, c.colourTurnedOff), c.style) << c.name;
  }
}

// What each style leaves on the terminal over one run of 4 s, shown at 0.5 s (25 %), 0.55 s,
// 3 s and 3.9 s.
TEST(ProgressBarTest, EachStyleDrawsOnlyWhatItMay) {
  struct Case {
    const char* name;
    ProgressStyle style;
    std::string shown;
  };
  const std::string wipe = "\r" + std::string(48, ' ') + "\r";
  const Case cases[] = {
      {"redrawn: over itself, at most every 0.1 s, wiped at the end", ProgressStyle::kRedrawn,
       "\r[#####...............]  25%  about 2 s left"
       "\r[###############.....]  75%  about 1 s left"
       "\r[###################.]  97%  about 0 s left" +
           wipe},
      {"lines: no carriage return, at most every 5 s, nothing to wipe", ProgressStyle::kLines,
       "[#####...............]  25%  about 2 s left\n"},
      {"none", ProgressStyle::kNone, ""},
  };
  for (const Case& c : cases) {
    std::ostringstream terminal;
    {
      ProgressBar bar(terminal, c.style);
      bar.ShowAt(0.25, 0.5);
      bar.ShowAt(0.26, 0.55);
      bar.ShowAt(0.75, 3);
      bar.ShowAt(0.975, 3.9);
    }
    EXPECT_EQ(terminal.str(), c.shown) << c.name;
  }
}

// What a terminal shows of the bytes: each carriage return starts the line again, and what is
// drawn overwrites what is there, leaving the rest.
std::vector<std::string> LinesShownAfterEachDraw(const std::string& bytes) {
  std::vector<std::string> shown;
  std::string line;
  size_t column = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      column = 0;
      continue;
    }
    if (column < line.size()) {
      line[column] = bytes[i];
    } else {
      line += bytes[i];
    }
    ++column;
    if (i + 1 == bytes.size() || bytes[i + 1] == '\r') {
      shown.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    }
  }
  return shown;
}

// The time left shrinks from two digits to one, and from minutes to seconds: the terminal shows
// each line as drawn, with nothing of the longer line before it.
TEST(ProgressBarTest, AShorterLineLeavesNothingOfTheOneBefore) {
  std::ostringstream terminal;
  ProgressBar bar(terminal, ProgressStyle::kRedrawn);
  const std::pair<double, double> draws[] = {{0.1, 7},  {0.4, 8},   {0.45, 9},
                                             {0.5, 10}, {0.55, 11}, {1, 20}};
  std::vector<std::string> expected;
  for (const auto& [done, taken] : draws) {
    bar.ShowAt(done, taken);
    expected.push_back(ProgressLine(done, taken));
  }
  EXPECT_EQ(expected[0], "[##..................]  10%  about 1 min 3 s left");
  EXPECT_EQ(expected[2], "[#########...........]  45%  about 11 s left");
  EXPECT_EQ(expected[4], "[###########.........]  55%  about 9 s left");
  EXPECT_EQ(LinesShownAfterEachDraw(terminal.str()), expected);
}

// A run that looks short is left without a bar.
TEST(ProgressBarTest, AShortRunShowsNothing) {
  std::ostringstream terminal;
  {
    ProgressBar bar(terminal, ProgressStyle::kRedrawn);
    bar.ShowAt(0.5, 0.3);  // done in 0.6 s
  }
  EXPECT_EQ(terminal.str(), "");
}

}  // namespace
}  // namespace scorvane::command
