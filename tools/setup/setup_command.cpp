#include "setup/setup_command.h"

#include <cctype>
#include <ctime>

#include "base/error.h"
#include "pool/pool_data.h"

namespace scorvane::setup {

namespace {

bool ParseColours(const std::string& text, Colours& colours) {
  int values[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == start || pos - start > 2) return false;
    values[i] = std::stoi(text.substr(start, pos - start));
    if (i < 2) {
      if (pos >= text.size() || text[pos] != ',') return false;
      ++pos;
    }
  }
  if (pos != text.size()) return false;
  colours = {values[0], values[1], values[2]};
  return true;
}

std::string Counted(int count, const std::string& thing) {
  return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

}  // namespace

std::string SetupUsage() {
  return "usage: scorvane-setup [options] TEAMS.csv PICKS.csv\n"
         "\n"
         "Creates a pool for the Scorvane module from two spreadsheet files (CSV, UTF-8):\n"
         "  TEAMS.csv  a header row, then per team: name, short name; two consecutive teams\n"
         "             make one game\n"
         "  PICKS.csv  a header row, then per participant: name, then per game the team\n"
         "             picked (number, name or short name) and the confidence value\n"
         "and writes NAME.DAT, NAME.CUR and TRANSFER into the folder.\n"
         "\n"
         "options:\n"
         "  --name NAME        the pool's name, the base of its file names (default POOL)\n"
         "  --title TEXT       the title in report headings (default: NAME POOL)\n"
         "  --date TEXT        the pool's date (default: today, as SEP 14 2025)\n"
         "  --subtitle TEXT    the line under the spreadsheet's heading\n"
         "  --first TEXT, --second TEXT, --third TEXT\n"
         "                     the place texts at the spreadsheet's foot\n"
         "  --closing1 TEXT, --closing2 TEXT\n"
         "                     the closing texts after them\n"
         "  --colours F,B,R    screen foreground, background and border (default 14,1,1)\n"
         "  --dir FOLDER       where to write the pool (default: the current folder)\n"
         "  --overwrite        replace a pool of the same name there, dropping its results\n"
         "  --start            start the module in the folder afterwards\n"
         "  --module PATH      the module to start (default: scorvane beside this command)\n"
         "  --help             this text\n";
}

std::optional<SetupCommandLine> ParseSetupCommandLine(const std::vector<std::string>& arguments,
                                                      const std::string& today,
                                                      std::string& error) {
  SetupCommandLine line;
  bool titleGiven = false;
  bool dateGiven = false;
  std::vector<std::string> files;
  SetupOptions& options = line.options;
  std::pair<const char*, std::string*> textOptions[] = {{"--name", &options.poolName},
                                                        {"--title", &options.title},
                                                        {"--date", &options.date},
                                                        {"--subtitle", &options.sheetSubtitle},
                                                        {"--first", &options.placeText1},
                                                        {"--second", &options.placeText2},
                                                        {"--third", &options.placeText3},
                                                        {"--closing1", &options.closingText1},
                                                        {"--closing2", &options.closingText2},
                                                        {"--dir", &line.folder},
                                                        {"--module", &line.modulePath}};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      line.help = true;
      return line;
    }
    if (argument == "--overwrite") {
      line.overwrite = true;
      continue;
    }
    if (argument == "--start") {
      line.start = true;
      continue;
    }
    if (argument == "--colours" || argument == "--colors") {
      if (i + 1 >= arguments.size() || !ParseColours(arguments[++i], options.colours)) {
        error = "--colours takes three numbers separated by commas, as 14,1,1";
        return std::nullopt;
      }
      continue;
    }
    std::string* target = nullptr;
    for (auto [option, field] : textOptions) {
      if (argument == option) target = field;
    }
    if (target != nullptr) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return std::nullopt;
      }
      *target = arguments[++i];
      titleGiven = titleGiven || argument == "--title";
      dateGiven = dateGiven || argument == "--date";
      continue;
    }
    if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return std::nullopt;
    }
    files.push_back(argument);
  }
  if (files.size() != 2) {
    error = "give the teams file and the picks file";
    return std::nullopt;
  }
  line.teamsPath = files[0];
  line.picksPath = files[1];
  if (!titleGiven) options.title = options.poolName + " POOL";
  if (!dateGiven) options.date = today;
  return line;
}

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
      << ".CUR and TRANSFER in " << line.folder << ".\n";
  return 0;
}

}  // namespace scorvane::setup
