#include "setup/setup_command.h"

#include <cctype>
#include <ctime>

#include "base/error.h"
#include "pool/pool_data.h"
#include "tiebreak/tiebreak_file.h"

namespace scorvane::setup {

namespace {

std::string Counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

std::string TodayAsPoolDate() {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return std::string(kMonths[local.tm_mon]) + " " + std::to_string(local.tm_mday) + " " +
         std::to_string(local.tm_year + 1900);
}

int RunSetup(const SetupCommandLine& line, const std::string& teamsCsv, const std::string& picksCsv,
             FileSystem& folder, std::ostream& out, std::ostream& err) {
  SetupInput input;
  input.teamsLabel = line.teamsPath;
  input.teamsCsv = teamsCsv;
  input.picksLabel = line.picksPath;
  input.picksCsv = picksCsv;
  input.options = line.options;
  SetupPlan plan = PlanPool(input);
  for (const SetupProblem& warning : plan.warnings) err << "warning: " << warning.Text() << '\n';
  for (const SetupProblem& problem : plan.problems) err << problem.Text() << '\n';
  if (!plan.problems.empty()) {
    err << plan.problems.size() << (plan.problems.size() == 1 ? " problem" : " problems")
        << "; nothing was written.\n";
    return 1;
  }
  try {
    if (!plan.tiebreakers.empty()) {
      plan.files.tiebreak = tiebreak::TiebreakFileBytes({plan.tiebreakers, std::nullopt});
    }
    std::vector<SetupProblem> refused = WritePool(folder, plan.files, line.overwrite);
    for (const SetupProblem& problem : refused) err << problem.Text() << '\n';
    if (!refused.empty()) return 1;
  } catch (const NumberedError& failure) {
    err << "writing the pool into " << line.folder << " failed (" << failure.what() << ").\n";
    return 1;
  }
  const std::string& name = plan.files.poolName;
  out << "Pool " << name << ": " << Counted(plan.teamCount, "team") << " ("
      << Counted(GameCount(plan.teamCount), "game") << "), "
      << Counted(plan.participantCount, "participant") << "; wrote " << name << ".DAT, " << name
      << ".CUR" << (plan.tiebreakers.empty() ? "" : ", " + name + ".TIE") << " and TRANSFER in "
      << line.folder << ".\n";
  return 0;
}

}  // namespace scorvane::setup
