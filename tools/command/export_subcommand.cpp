#include <filesystem>
#include <memory>
#include <stdexcept>

#include "command/pool_location.h"
#include "command/export_shared.h"
#include "command/subcommands.h"
#include "export/export_files.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

struct ExportRequest {
  PoolLocation location;
  std::string out;
  exporting::TiebreakRule tiebreak = exporting::TiebreakRule::kClosest;
  exporting::SheetStyle sheets = exporting::SheetStyle::kComma;
  bool withTies = false;
};

int Export(const ExportRequest& request, const PoolToRead& pool, CommandEnvironment& environment) {
  const std::string out = ExportFolder(request.out, {pool.folder});
  std::unique_ptr<exporting::Week> week =
      exporting::LoadWeek(pool.files, pool.name, request.tiebreak, pool.name + " in " + pool.folder,
                          std::nullopt, request.withTies);
  std::vector<exporting::ExportFile> files = exporting::WeekExport(*week, request.sheets);
  WriteExportFiles(out, files);
  ReportWritten(environment, files, request.out.empty() ? "." : request.out);
  return 0;
}

}  // namespace

void AddExportSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<ExportRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& command =
      subcommands.AddReading("export", "Writes the week as a web page and spreadsheet files",
                             request->location, [request, &environment](const PoolToRead& pool) {
                               return Export(*request, pool, environment);
                             });
  if (!subcommands.DefinesWhole(command)) return;
  command.footer(
      "Writes NAME.html (one page, nothing fetched: standings with each participant's chance\n"
      "to finish first, every pick marked won, lost, lost in a tie or open, the results and\n"
      "charts) and NAME-standings.csv, NAME-picks.csv, NAME-results.csv. Reads the pool's\n"
      "files and writes nothing in the pool's folder unless --out names it.");
  AddPoolLocation(command, request->location);
  command.add_option("--out", request->out, "where to write the files (default: here)")
      ->type_name("FOLDER");
  AddTiebreakOption(command, request->tiebreak);
  AddCsvStyleOption(command, request->sheets);
  command.add_flag("--ties", request->withTies,
                   "a game left may also end in a tie: the chances count 3 outcomes a game "
                   "instead of 2");
}

}  // namespace scorvane::command
