/*
 * Turns a create command into a pool on disk. The parser writes the options into one shared
 * CreateRequest, Create fills in the values that depend on other options, and CreatePool reads the
 * inputs, makes the folder, runs the set-up and, when asked, starts the module. CreatePool needs
 * no parser, just a filled-in command line, which is how demo uses it too.
 */
#include <unistd.h>

#include <memory>

#include "base/refusal.h"
#include "command/create_pool.h"
#include "command/open_pool.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "common/input_file.h"
#include "pool/posix_file_system.h"
#include "setup/setup_command.h"

namespace scorvane::command {

int CreatePool(const setup::SetupCommandLine& line, CommandEnvironment& environment) {
  // Both files are read before the folder is made, so a refusal over an input file leaves nothing
  // to clean up.
  const std::string teamsCsv = common::RequiredInputFile(line.teamsPath);
  const std::string picksCsv = common::RequiredInputFile(line.picksPath);
  // Settled ahead of the writing even without line.start, so a throw from here comes before there
  // is a folder or a pool.
  std::string module = ModuleToStart(line.modulePath, environment);

  // Remembered because the cleanup below may remove a folder that this call made, but not one that
  // was there already.
  const bool madeFolder = MakeFolderIfMissing(line.folder);
  PosixFileSystem files = FolderFiles(line.folder);
  std::string done;
  try {
    done = setup::RunSetup(line, teamsCsv, picksCsv, files, WarningsOn(environment));
  } catch (...) {
    // A refused pool leaves no folder behind that was made for it (rmdir takes only an empty one).
    if (madeFolder) rmdir(line.folder.c_str());
    // A bare throw keeps the exception's own type, which demo relies on: it catches Refusal to
    // clear its folder.
    throw;
  }
  // Set after RunSetup has returned, so a failed set-up does not report a changed pool.
  environment.changedPool = line.options.poolName;
  WriteVisibleLines(environment.out, done);
  if (!line.start) return 0;
  // With line.start the status is what StartModuleOnPool returns, no longer a plain 0.
  return StartModuleOnPool(files, line.options.poolName, line.folder, module, environment);
}

namespace {

// What the parser fills and Create reads. The two Option pointers belong to the CLI app and stay
// null until AddReportTextOptions sets them; Create follows them unchecked.
struct CreateRequest {
  setup::SetupCommandLine line;
  std::string colours = "14,1,1";
  CLI::Option* title = nullptr;
  CLI::Option* date = nullptr;
};

int Create(CreateRequest& request, CommandEnvironment& environment) {
  setup::SetupCommandLine& line = request.line;
  setup::SetupOptions& options = line.options;
  // Dereferenced without a test because the check on --colours has refused any text that does not
  // parse. The initial "14,1,1" must parse as well.
  options.colours = *setup::ParseColours(request.colours);
  // Worked out here because the name is known only after parsing: --name OFFICE without --title
  // gives "OFFICE POOL". count() asks whether the option was given, not whether its text is empty.
  if (request.title->count() == 0) options.title = options.poolName + " POOL";
  if (request.date->count() == 0) options.date = setup::TodayAsPoolDate();

  return CreatePool(line, environment);
}

// The texts of the module's reports: the title and the date of their headings, and the
// spreadsheet's lines.
void AddReportTextOptions(CLI::App& create, CreateRequest& request) {
  setup::SetupOptions& options = request.line.options;
  // Kept, like the date's option, so that Create can ask whether it was given; the other texts
  // simply hold their initial values when left out.
  request.title = create.add_option("--title", options.title,
                                    "the title in report headings (default: NAME POOL)");
  request.date =
      create.add_option("--date", options.date, "the pool's date (default: today, as SEP 14 2025)");
  create.add_option("--subtitle", options.sheetSubtitle, "the line under the spreadsheet heading");
  create.add_option("--first", options.placeText1,
                    "the first place text at the spreadsheet's foot");
  create.add_option("--second", options.placeText2, "the second place text");
  create.add_option("--third", options.placeText3, "the third place text");
  create.add_option("--closing1", options.closingText1, "the first closing text after them");
  create.add_option("--closing2", options.closingText2, "the second closing text");
}

}  // namespace

void AddCreateSubcommand(Subcommands& subcommands) {
  // Shared because the options write into it and the action reads it after this function has
  // returned; the action's copy keeps it alive.
  auto request = std::make_shared<CreateRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& create =
      subcommands.Add("create", "Creates a pool from two spreadsheet files",
                      [request, &environment] { return Create(*request, environment); });
  // Past this return the options are not defined and request->title is still null, so Create must
  // not run in that case.
  if (!subcommands.DefinesWhole(create)) return;
  create.footer(
      "The two files are spreadsheets saved as CSV (UTF-8; separated by commas, semicolons or\n"
      "tabs, as the header row shows):\n"
      "  TEAMS.csv  a header row, then per team: name, short name; two consecutive teams make\n"
      "             one game\n"
      "  PICKS.csv  a header row, then per participant: name, then per game the team picked\n"
      "             (number, name or short name; #3 is always team 3, when digits could\n"
      "             also be a team's name) and the confidence value\n"
      "Names are kept as given (at most 60 characters) in NAME.NAM, for the pages, forms and\n"
      "messages; the module's files hold each in its closest code page 437 spelling, cut to 15\n"
      "characters a team and 21 a participant (a warning shows both). Writes NAME.DAT,\n"
      "NAME.CUR, NAME.NAM and TRANSFER into the folder (made when missing), and starts the\n"
      "pool's journal NAME.LOG (see history) or adds the set-up to it; nothing when anything is\n"
      "wrong.");
  setup::SetupCommandLine& line = request->line;
  setup::SetupOptions& options = line.options;
  create.add_option("TEAMS.csv", line.teamsPath, "the teams file")->required();
  create.add_option("PICKS.csv", line.picksPath, "the picks file")->required();
  // default_str changes the help text alone; the value used without --name is the one SetupOptions
  // starts with, so the two must agree.
  create.add_option("--name", options.poolName, "the pool's name, the base of its file names")
      ->type_name("NAME")
      ->default_str("POOL");
  AddReportTextOptions(create, *request);
  create
      .add_option("--colours,--colors", request->colours,
                  "screen foreground, background and border")
      ->type_name("F,B,R")
      ->default_str("14,1,1")
      ->check(
          [](const std::string& text) {
            // A CLI check answers with an empty string to accept the text; anything else is the
            // message shown.
            return setup::ParseColours(text)
                       ? std::string()
                       : std::string("takes three numbers separated by commas, as 14,1,1");
          },
          "");
  create.add_option("--dir", line.folder, "where to write the pool (made when missing)")
      ->type_name("FOLDER")
      ->default_str(".");
  create.add_flag("--overwrite", line.overwrite,
                  "replace a pool of the same name there, dropping its results");
  create.add_flag("--start", line.start, "start the module in the folder afterwards");
  AddModuleOption(create, line.modulePath);
  AddReasonOption(create, line.reason);
}

}  // namespace scorvane::command
