/*
 * Connects the `chances` subcommand to the computation that RunChances performs.
 * AddChancesSubcommand registers it as a reading command and binds its options to one shared
 * request. Once the command line is parsed and a pool is at hand, the registered action passes
 * that request to Chances. Chances completes it with what only the run can tell: the odds file's
 * contents, the folder, the table width and the pool's name. The result comes back as one string
 * and goes to the environment's output, while warnings, notes and the progress bar travel through
 * a separate report.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <optional>

#include "base/refusal.h"
#include "chances/chances_command.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/progress_bar.h"
#include "command/export_shared.h"
#include "command/subcommands.h"
#include "common/input_file.h"

namespace scorvane::command {

namespace {

// More threads than this gain nothing on any machine the pool runs on.
constexpr int kMostJobs = 256;

// Filled in two stages: the parser writes the location, the flags and `oddsPath`, then Chances
// derives the remaining fields of `line` from them and from the pool.
struct ChancesRequest {
  PoolLocation location;
  chances::ChancesCommandLine line;
  std::string oddsPath;
  bool quiet = false;
};

// The width of the terminal the table goes to, or 80 when it goes to a file or a pipe.
size_t TableWidth() {
  winsize size{};
  // The size is asked for only when standard output is a terminal. One that reports 0 columns
  // falls through to 80 too, so the width returned is never 0.
  if (isatty(STDOUT_FILENO) != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0) {
    return size.ws_col;
  }
  return 80;
}

int Chances(ChancesRequest& request, const PoolToRead& pool, CommandEnvironment& environment) {
  // Without --odds both odds fields of the line stay as they were; with it, the path as typed also
  // becomes the odds' name.
  if (!request.oddsPath.empty()) {
    request.line.oddsCsv = common::RequiredInputFile(request.oddsPath);
    request.line.oddsName = request.oddsPath;
  }
  request.line.folder = request.location.folder;
  request.line.width = TableWidth();
  // A run expected to take more than a second shows a bar, on a terminal only.
  std::optional<ProgressBar> bar;
  chances::ChancesProgress report;
  report.warn = WarningsOn(environment);
  report.note = [&](const std::string& line) { WriteVisibleLines(environment.err, line); };
  if (!request.quiet && environment.progress != ProgressStyle::kNone) {
    bar.emplace(environment.err, environment.progress);
    // The callback dereferences `bar`, so it is set only where the bar has just been made. It
    // holds a reference to this function's local and must not be called after the reset below or
    // once Chances has returned.
    report.progress = [&bar](double done) { bar->Show(done); };
  }
  request.line.poolName = pool.name;
  std::string output = chances::RunChances(request.line, pool.files, report);
  // The bar ends before the table is written, so that its drawing cannot mix with the output on a
  // shared terminal.
  bar.reset();
  environment.out << output;
  return 0;
}

}  // namespace

void AddChancesSubcommand(Subcommands& subcommands) {
  // The parser writes into this request after this function has returned, so it lives on the heap,
  // and the action's copy of the pointer keeps it alive until the command runs.
  auto request = std::make_shared<ChancesRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& chances = subcommands.AddReading(
      "chances", "Tells who can still finish first, over every outcome of the games left",
      request->location, [request, &environment](const PoolToRead& pool) {
        return Chances(*request, pool, environment);
      });
  // On this return the subcommand keeps its name, description and action but gets no footer or
  // options.
  if (!subcommands.DefinesWhole(chances)) return;
  chances.footer(
      "For each participant: the outcomes in which they finish first, second and third, alone\n"
      "or sharing the place, their best and worst place, the results they need and the games\n"
      "that make no difference to them; in lines as wide as the terminal (80 characters into a\n"
      "file or a pipe). Reads the pool's files; writes nothing.\n"
      "\n"
      "The odds file (--odds FILE, CSV): a row per game without a result; column A the game's\n"
      "number (#3 when a team's name is digits too) or one of its teams (its name, short name,\n"
      "or a word or the start of its name that names it alone), B the odds of that team (of\n"
      "the game's first, odd-numbered team when A is a number), in one of three forms:\n"
      "  a chance        0.62 or 62% (also 0,62 where fields are separated by ; or tabs);\n"
      "                  with --ties, C may give the chance of a tie\n"
      "  money lines     B -150 and C +130, the other team's (with --ties, D a tie's); the\n"
      "                  bookmaker's margin is taken out\n"
      "  a point spread  -7 (the team gives 7 points) or +3.5 (takes them); PK for none\n"
      "A game the file leaves out counts 50/50. The command lists how it read each row.");
  AddPoolLocation(chances, request->location);
  chances.add_flag("--ties", request->line.withTies,
                   "a game may also end in a tie (3 outcomes a game instead of 2)");
  chances.add_flag("--csv", request->line.csv,
                   "comma-separated values for a spreadsheet instead of the table");
  chances
      .add_option("--odds", request->oddsPath,
                  "a CSV of game odds (see below): per game without a result its number (#3 "
                  "when a team's name is digits too) or a team, and that team's chance, money "
                  "lines or point spread; the odds then "
                  "weigh each outcome")
      ->option_text("FILE");
  chances
      .add_option("--jobs", request->line.jobs,
                  "threads to run on, 1 to " + std::to_string(kMostJobs) +
                      " (default: every core this process may use)")
      ->check(WholeNumberFrom(1, kMostJobs))
      ->option_text("N");
  chances.add_flag("-q,--quiet", request->quiet, "no progress bar, however long the run");
  AddTiebreakOption(chances, request->line.tiebreak);
}

}  // namespace scorvane::command
