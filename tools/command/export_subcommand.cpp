/*
 * Writes one week of a pool as a page and spreadsheet files. Export settles the output folder and
 * the lock times, loads the week and builds the files in memory before anything is written, so a
 * refusal in those steps comes before the output folder is made. The parser fills a shared
 * ExportRequest, and the helpers for folder, options and report are those of export_shared.
 */
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "base/refusal.h"
#include "command/export_shared.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "export/export_files.h"
#include "picks/forms_folder.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

struct ExportRequest {
  PoolLocation location;
  // Empty when --out was not given, which is not the same as ".": ExportFolder refuses the pool's
  // own folder for the first and accepts it for the second.
  std::string out;
  // The real defaults of --tiebreak and --csv-style, since the shared option helpers set none.
  exporting::TiebreakRule tiebreak = exporting::TiebreakRule::kClosest;
  exporting::SheetStyle sheets = exporting::SheetStyle::kComma;
  bool withTies = false;
  std::string formsFolder;  // the week's forms, which say when its picks lock
};

// When the picks of the week of the forms folder lock: each game's kickoff, or the deadline.
// A week whose forms say neither is refused, since its picks would be hidden for ever.
common::PickLocks LocksOfForms(const std::string& folder) {
  std::optional<common::PickLocks> locks = picks::LoadFormsFolder(folder).Locks();
  if (!locks) {
    throw Refusal(folder,
                  "the week has no kickoffs and its deadline is no time, so nothing says when its "
                  "picks are shown; export it without --forms once every pick is in");
  }
  // A plain value is returned, so in Export empty locks can only mean that --forms was not given,
  // not that the forms named no times.
  return *locks;
}

int Export(const ExportRequest& request, const PoolToRead& pool, CommandEnvironment& environment) {
  // Asked first, so a refused folder costs no reading of forms or pool. The list has one entry
  // because the check takes several pools' folders.
  const std::string out = ExportFolder(request.out, {pool.folder});
  std::optional<common::PickLocks> locks;
  if (!request.formsFolder.empty()) locks = LocksOfForms(request.formsFolder);
  // Calls LoadWeek directly, as the pool's files are already open here and LoadWeekOf has no way
  // to pass the locks. shownAs reads like "OFFICE in week1".
  std::unique_ptr<exporting::Week> week =
      exporting::LoadWeek(pool.files, pool.name,
                          {.rule = request.tiebreak,
                           .shownAs = pool.name + " in " + pool.folder,
                           .withTies = request.withTies,
                           .locks = std::move(locks)});
  std::vector<exporting::ExportFile> files = exporting::WeekExport(*week, request.sheets);
  WriteExportFiles(out, files);
  // Names the folder as it was typed; "." makes the report say "here".
  ReportWritten(environment, files, request.out.empty() ? "." : request.out);
  return 0;
}

}  // namespace

void AddExportSubcommand(Subcommands& subcommands) {
  // Held by the action below as well, so the fields that the options write to still exist when the
  // command runs.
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
      "files and writes nothing in the pool's folder unless --out names it. With --forms, the\n"
      "picks of a game are shown only once it locks, as serve shows them.");
  AddPoolLocation(command, request->location);
  command.add_option("--out", request->out, "where to write the files (default: here)")
      ->type_name("FOLDER");
  AddTiebreakOption(command, request->tiebreak);
  AddCsvStyleOption(command, request->sheets);
  // The count grows quickly: three games left make 2*2*2 = 8 outcomes, or 3*3*3 = 27 with ties.
  command.add_flag("--ties", request->withTies,
                   "a game left may also end in a tie: the chances count 3 outcomes a game "
                   "instead of 2");
  // Only the path is taken here; the forms are read by LocksOfForms when the command runs.
  command
      .add_option("--forms", request->formsFolder,
                  "the folder that picks form wrote: the picks of a game are shown only once it "
                  "locks (its kickoff, or the week's deadline)")
      ->type_name("FOLDER");
}

}  // namespace scorvane::command
