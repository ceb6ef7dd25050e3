#include "chances/chances_command.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "base/error.h"
#include "chances/chances.h"
#include "chances/chances_odds.h"
#include "chances/chances_pool.h"
#include "chances/chances_report.h"

namespace scorvane::chances {

namespace {

// With ties, beyond this many games the outcomes run into the millions.
constexpr int kQuickGamesWithTies = 12;

// Draws ProgressLine on a terminal, over and over on one line, once a run looks like taking more
// than a second; wipes it at the end.
class ProgressBar {
 public:
  explicit ProgressBar(std::ostream& err) : err_(err), start_(Clock::now()) {}
  ~ProgressBar() {
    if (drawn_) err_ << '\r' << std::string(kWidth, ' ') << '\r' << std::flush;
  }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Show(double done) {
    const auto now = Clock::now();
    const double taken = Seconds(now - start_);
    if (done <= 0 || taken < 0.2 || (!drawn_ && taken / done < 1.0)) return;
    if (drawn_ && Seconds(now - lastDrawn_) < 0.1) return;
    err_ << '\r' << ProgressLine(done, taken) << std::flush;
    drawn_ = true;
    lastDrawn_ = now;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static double Seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
  }
  static constexpr size_t kWidth = 48;  // wider than any ProgressLine

  std::ostream& err_;
  Clock::time_point start_;
  Clock::time_point lastDrawn_{};
  bool drawn_ = false;
};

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

int RunChances(const ChancesCommandLine& line, FileSystem& folder, std::ostream& out,
               std::ostream& err) {
  std::unique_ptr<ChancesPool> pool;
  OddsFile odds;
  try {
    pool = LoadChancesPool(folder, line.poolName);
    if (line.oddsCsv) odds = ReadOddsFile(*line.oddsCsv, line.oddsName, *pool, line.withTies);
  } catch (const NumberedError& failure) {
    err << "scorvane-pool: cannot read the pool " << line.poolName << ": " << failure.what()
        << '\n';
    return 1;
  } catch (const std::runtime_error& failure) {
    err << "scorvane-pool: " << failure.what() << '\n';
    return 1;
  }
  for (int game : odds.missing) {
    err << "scorvane-pool: " << line.oddsName << " gives no odds for game " << game
        << "; it counts 50/50.\n";
  }
  if (line.withTies && pool->input.gameCount > kQuickGamesWithTies) {
    err << "scorvane-pool: with ties, " << pool->input.gameCount
        << " games without a result give 3 to the power " << pool->input.gameCount
        << " outcomes; this may take a while.\n";
  }
  ChancesOptions options;
  options.withTies = line.withTies;
  options.jobs = line.jobs;
  options.odds = odds.odds;
  std::optional<ProgressBar> bar;
  if (line.progressBar) {
    bar.emplace(err);
    options.progress = [&bar](double done) { bar->Show(done); };
  }
  ChancesResult result = ComputeChances(pool->input, options);
  bar.reset();
  if (line.csv) {
    WriteChancesCsv(out, *pool, result);
  } else {
    WriteChancesTable(out, *pool, result, line.oddsName);
  }
  return 0;
}

}  // namespace scorvane::chances
