#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace scorvane::command {

// The progress bar's line: a bar of 20, the percentage done and the time left, estimated from the
// time taken so far: "[##########..........]  50%  about 3 s left".
std::string ProgressLine(double done, double secondsTaken);

// Draws ProgressLine on a terminal, over and over on one line, once a run looks like taking more
// than a second; wipes it at the end.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& terminal);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // The share of the work done, 0 to 1.
  void Show(double done);

 private:
  using Clock = std::chrono::steady_clock;

  std::ostream& terminal_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
  bool drawn_ = false;
};

}  // namespace scorvane::command
