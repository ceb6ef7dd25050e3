#include "command/progress_bar.h"

#include <algorithm>
#include <cstdio>

namespace scorvane::command {

namespace {

constexpr size_t kWidth = 48;  // wider than any ProgressLine

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

std::string Duration(double seconds) {
  auto whole = static_cast<long>(seconds + 0.5);
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::string ProgressLine(double done, double secondsTaken) {
  done = std::clamp(done, 0.0, 1.0);
  constexpr int kBar = 20;
  const int filled = static_cast<int>(done * kBar);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(done * 100));
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBar - filled), '.') + "] " + percent;
  if (done > 0 && done < 1) {
    line += "  about " + Duration(secondsTaken * (1 - done) / done) + " left";
  }
  return line;
}

ProgressBar::ProgressBar(std::ostream& terminal) : terminal_(terminal), start_(Clock::now()) {}

ProgressBar::~ProgressBar() {
  if (drawn_) terminal_ << '\r' << std::string(kWidth, ' ') << '\r' << std::flush;
}

void ProgressBar::Show(double done) {
  const auto now = Clock::now();
  const double taken = Seconds(now - start_);
  if (done <= 0 || taken < 0.2 || (!drawn_ && taken / done < 1.0)) return;
  if (drawn_ && Seconds(now - lastDrawn_) < 0.1) return;
  terminal_ << '\r' << ProgressLine(done, taken) << std::flush;
  drawn_ = true;
  lastDrawn_ = now;
}

}  // namespace scorvane::command
