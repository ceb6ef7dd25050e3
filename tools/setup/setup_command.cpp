/*
 * Runs the setup command: the pool is planned in memory from the text of the teams and picks
 * files, and only a plan without problems is written into the folder. Warnings are passed on
 * first, then the optional tiebreak and kickoff files and the journal's reason are added to the
 * plan, then everything is written in one call. Problems in the plan, a write that is refused and
 * a NumberedError during it all leave RunSetup as a Refusal with lines to show the operator.
 */
#include "setup/setup_command.h"

#include <cctype>
#include <ctime>

#include "base/error.h"
#include "base/refusal.h"
#include "common/text.h"
#include "pool/pool_data.h"
#include "pool/tiebreak_file.h"

namespace scorvane::setup {

namespace {

std::string Counted(int count, const std::string& thing) {
  // Adds a plain s for any count but 1, 0 included, so it suits only nouns with that plural.
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::vector<std::string> Texts(const std::vector<SetupProblem>& problems) {
  std::vector<std::string> texts;
  for (const SetupProblem& problem : problems) texts.push_back(problem.Text());
  return texts;
}

}  // namespace

std::string TodayAsPoolDate() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_mon counts from 0 and tm_year from 1900: 8, 14 and 125 give "SEP 14 2025".
  return std::string(kMonths[local.tm_mon]) + " " + std::to_string(local.tm_mday) + " " +
         std::to_string(local.tm_year + 1900);
}

std::string RunSetup(const SetupCommandLine& line, const std::string& teamsCsv,
                     const std::string& picksCsv, FileSystem& folder,
                     const std::function<void(const std::string& warning)>& warn) {
  SetupInput input;
  input.teamsLabel = line.teamsPath;
  input.teamsCsv = teamsCsv;
  input.picksLabel = line.picksPath;
  input.picksCsv = picksCsv;
  input.options = line.options;
  SetupPlan plan = PlanPool(input);
  for (const SetupProblem& warning : plan.warnings) warn(warning.Text());
  if (!plan.problems.empty()) {
    std::vector<std::string> lines = Texts(plan.problems);
    lines.push_back(Counted(static_cast<int>(plan.problems.size()), "problem") +
                    "; nothing was written.");
    throw Refusal::Listing(std::move(lines));
  }
  if (!plan.tiebreakers.empty()) {
    // The second value is the total of the week's last game, which is not known when a pool is set
    // up.
    plan.files.tiebreak = TiebreakFileBytes({plan.tiebreakers, std::nullopt});
  }
  if (!plan.kickoffs.empty()) plan.files.kickoffs = KickoffFileBytes(plan.kickoffs);
  plan.files.journal.reason = line.reason;
  std::vector<SetupProblem> refused;
  try {
    refused = WritePool(folder, plan.files, line.overwrite);
  } catch (const NumberedError& failure) {
    throw Refusal::Listing(
        {"writing the pool into " + line.folder + " failed (" + failure.what() + ")."});
  }
  if (!refused.empty()) throw Refusal::Listing(Texts(refused));
  const std::string& name = plan.files.poolName;
  // The optional files are named under the same conditions that added them above; a change to one
  // must be made to the other.
  return "Pool " + name + ": " + Counted(plan.teamCount, "team") + " (" +
         Counted(GameCount(plan.teamCount), "game") + "), " +
         Counted(plan.participantCount, "participant") + "; wrote " + name + ".DAT, " + name +
         ".CUR" + (plan.tiebreakers.empty() ? "" : ", " + name + ".TIE") +
         (plan.kickoffs.empty() ? "" : ", " + name + ".TIM") + ", " + name +
         ".NAM (the names as given) and TRANSFER in " + line.folder + "." +
         (plan.filled.empty() ? ""
                              : "\nPicks filled by a rule, for " +
                                    Counted(static_cast<int>(plan.filled.size()), "participant") +
                                    " who sent none: " + common::Listed(plan.filled) + ".");
}

}  // namespace scorvane::setup
