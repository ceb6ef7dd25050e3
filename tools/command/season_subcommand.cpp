/*
 * Joins several weekly pools into one season and writes it out as files. The request is filled
 * from the options; running it first settles all the locations and the output folder, then loads
 * the weeks, pairs up the spellings, builds the season and only then writes. The order of the
 * pools on the command line is kept throughout, as it is the order of the weeks.
 */
#include <memory>

#include "base/refusal.h"
#include "command/pool_location.h"
#include "command/export_shared.h"
#include "command/subcommands.h"
#include "common/text.h"
#include "export/export_files.h"

namespace scorvane::command {

namespace {

// A season of more weeks than this is no season.
constexpr int kMostDropped = 99;

struct SeasonRequest {
  std::vector<std::string> pools;
  std::string out;
  int drop = 0;
  std::vector<std::string> same;  // "A=B"
  exporting::TiebreakRule tiebreak = exporting::TiebreakRule::kClosest;
  exporting::SheetStyle sheets = exporting::SheetStyle::kComma;
};

int Season(const SeasonRequest& request, CommandEnvironment& environment) {
  std::vector<PoolLocation> locations;
  std::vector<std::string> folders;
  for (const std::string& pool : request.pools) {
    locations.push_back(WeekLocation(pool));
    folders.push_back(locations.back().folder);
  }
  // Comes before any week is loaded, so a repeated pool is refused without that work.
  RefuseAPoolGivenTwice(request.pools, locations);
  const std::string out = ExportFolder(request.out, folders);
  // Owns the weeks, while inOrder holds plain pointers to them for BuildSeason. Each week is
  // allocated on its own, so the pointers stay good when this vector grows, and it must live until
  // the season is built.
  std::vector<std::unique_ptr<exporting::Week>> weeks;
  std::vector<const exporting::Week*> inOrder;
  for (const PoolLocation& location : locations) {
    weeks.push_back(LoadWeekOf(location.folder, location.name, request.tiebreak));
    inOrder.push_back(weeks.back().get());
  }
  std::vector<exporting::SameParticipant> same;
  for (const std::string& given : request.same) {
    // Splits at the first sign: "A=B=C" pairs "A" with "B=C".
    const size_t equals = given.find('=');
    exporting::SameParticipant pair;
    if (equals != std::string::npos) {
      pair = {common::Trimmed(given.substr(0, equals)), common::Trimmed(given.substr(equals + 1))};
    }
    // Catches a missing "=" as well, since the pair then stays empty, and a side that is blank
    // once trimmed, as in "A= ".
    if (pair.as.empty() || pair.also.empty()) {
      throw Refusal("--same \"" + given +
                    "\": give two names, as --same \"Jos\u00e9 N\u00fa\u00f1ez=Jose Nunez\"");
    }
    same.push_back(std::move(pair));
  }
  const exporting::Season season =
      exporting::BuildSeason(inOrder, request.drop, same, WarningsOn(environment));
  std::vector<exporting::ExportFile> files = exporting::SeasonExport(season, request.sheets);
  WriteExportFiles(out, files);
  // Reached only when writing did not throw. An empty --out is reported as ".", the current
  // folder.
  ReportWritten(environment, files, request.out.empty() ? "." : request.out);
  return 0;
}

}  // namespace

void AddSeasonSubcommand(Subcommands& subcommands) {
  // The options write into this after the function has returned, and the callback's copy of the
  // pointer keeps it alive until then.
  auto request = std::make_shared<SeasonRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& command = subcommands.Add(
      "season", "Writes the season of several weekly pools as a web page and a spreadsheet file",
      [request, &environment] { return Season(*request, environment); });
  if (!subcommands.DefinesWhole(command)) return;
  command.footer(
      "Each POOL is a pool's folder (holding one pool) or FOLDER/NAME, in week order. Writes\n"
      "season.html and season.csv: per participant (matched by name, whatever the letter case\n"
      "and blanks) the points scored each week, the season total, weeks played and weeks won.\n"
      "A week still in play counts with its totals so far. Names that differ only by accents\n"
      "are told (--same joins them), and so are weeks whose titles number them out of order.");
  command.add_option("POOL", request->pools, "the weekly pools, in week order")->required();
  command.add_option("--out", request->out, "where to write the files (default: here)")
      ->type_name("FOLDER");
  // The same constant sets the help text and the check, so the two agree; a number outside 0 to 99
  // is turned down while the line is read, before Season runs.
  command
      .add_option("--drop", request->drop,
                  "leave each participant's N worst finished weeks (0 to " +
                      std::to_string(kMostDropped) + ") out of the season total")
      ->type_name("N")
      ->check(WholeNumberFrom(0, kMostDropped));
  command
      .add_option("--same", request->same,
                  "two spellings of one participant, the one to show first: "
                  "\"Jos\u00e9 N\u00fa\u00f1ez=Jose Nunez\" (may be given again)")
      ->type_name("\"A=B\"")
      // One value each time, wherever it stands: the pools after it are not its.
      ->allow_extra_args(false);
  AddTiebreakOption(command, request->tiebreak);
  AddCsvStyleOption(command, request->sheets);
}

}  // namespace scorvane::command
