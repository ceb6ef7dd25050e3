/*
 * Draws the progress of a run on a terminal, in the style chosen beforehand from the terminal's
 * properties. Each report of the share done passes through tests of time that drop most calls on a
 * busy run; one that passes is formatted and written, and its time and length are kept for judging
 * and covering the next.
 */
#include "command/progress_bar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace scorvane::command {

namespace {

constexpr size_t kWidth = 48;  // wider than any ProgressLine
constexpr double kSecondsBetweenRedraws = 0.1;
constexpr double kSecondsBetweenLines = 5;

double Seconds(std::chrono::steady_clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

// Rounds before it splits, so 59.6 becomes "1 min 0 s" and not "60 s".
std::string Duration(double seconds) {
  auto whole = static_cast<long>(seconds + 0.5);
  if (whole < 60) return std::to_string(whole) + " s";
  return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

std::string ProgressLine(double done, double secondsTaken) {
  done = std::clamp(done, 0.0, 1.0);
  constexpr int kBar = 20;
  // Cut off, not rounded: 0.999 fills 19 places and shows 99%, so a full bar means the work is
  // done.
  const int filled = static_cast<int>(done * kBar);
  char percent[8];
  std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(done * 100));
  std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                     std::string(static_cast<size_t>(kBar - filled), '.') + "] " + percent;
  // Leaves out 0, which would divide by zero, and 1, where no time is left.
  if (done > 0 && done < 1) {
    line += "  about " + Duration(secondsTaken * (1 - done) / done) + " left";
  }
  return line;
}

ProgressStyle ProgressStyleFor(bool onTerminal, const char* term, bool colourTurnedOff) {
  if (!onTerminal) return ProgressStyle::kNone;
  const bool dumb = term == nullptr || std::strcmp(term, "dumb") == 0;
  return dumb || colourTurnedOff ? ProgressStyle::kLines : ProgressStyle::kRedrawn;
}

ProgressBar::ProgressBar(std::ostream& terminal, ProgressStyle style)
    : terminal_(terminal), style_(style), start_(Clock::now()) {}

ProgressBar::~ProgressBar() {
  if (drawn_ && style_ == ProgressStyle::kRedrawn)
    terminal_ << '\r' << std::string(kWidth, ' ') << '\r' << std::flush;
}

void ProgressBar::Show(double done) { ShowAt(done, Seconds(Clock::now() - start_)); }

void ProgressBar::ShowAt(double done, double taken) {
  if (style_ == ProgressStyle::kNone) return;
  // taken / done is the expected length of the whole run: 0.3 s at one half gives 0.6 s, and
  // nothing is drawn. Once a line is drawn this is no longer asked, so a bar does not stop halfway
  // when the estimate falls.
  if (done <= 0 || taken < 0.2 || (!drawn_ && taken / done < 1.0)) return;
  const bool redrawn = style_ == ProgressStyle::kRedrawn;
  if (drawn_ && taken - lastDrawn_ < (redrawn ? kSecondsBetweenRedraws : kSecondsBetweenLines)) {
    return;
  }
  if (redrawn) {
    // A line shorter than the one it is drawn over ("9 s" after "10 s") blanks what it leaves.
    const std::string line = ProgressLine(done, taken);
    // Compared first because the lengths are unsigned and a difference below zero would wrap
    // round.
    const size_t blanks = drawnLength_ > line.size() ? drawnLength_ - line.size() : 0;
    terminal_ << '\r' << line << std::string(blanks, ' ') << std::flush;
    drawnLength_ = line.size();
  } else {
    terminal_ << ProgressLine(done, taken) << std::endl;
  }
  drawn_ = true;
  lastDrawn_ = taken;
}

}  // namespace scorvane::command
