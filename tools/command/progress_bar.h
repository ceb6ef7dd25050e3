#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace scorvane::command {

// The progress bar's line: a bar of 20, the percentage done and the time left, estimated from the
// time taken so far: "[##########..........]  50%  about 3 s left".
std::string ProgressLine(double done, double secondsTaken);

// How progress is shown on stderr: not at all (not a terminal), as a bar drawn over itself, or,
// on a terminal that should not be drawn over (TERM=dumb, or NO_COLOR set), as a line now and
// then.
enum class ProgressStyle { kNone, kLines, kRedrawn };

// The style for stderr, from whether it is a terminal and the TERM and NO_COLOR variables.
ProgressStyle ProgressStyleFor(bool onTerminal, const char* term, bool colourTurnedOff);

// Shows ProgressLine on a terminal once a run looks like taking more than a second: drawn over
// and over on one line and wiped at the end, or as lines of their own every few seconds.
class ProgressBar {
 public:
  ProgressBar(std::ostream& terminal, ProgressStyle style);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The share of the work done, 0 to 1.
  void Show(double done);
  // The same, secondsTaken after the bar was made (Show passes the clock's).
  void ShowAt(double done, double secondsTaken);

 private:
  using Clock = std::chrono::steady_clock;

  std::ostream& terminal_;
  ProgressStyle style_;
  Clock::time_point start_;
  double lastDrawn_ = 0;
  size_t drawnLength_ = 0;  // of the line on the terminal, when redrawn
  bool drawn_ = false;
};

}  // namespace scorvane::command
