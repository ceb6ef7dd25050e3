/*
 * Builds the picks subcommand and its four parts: writing a week's pick forms, gathering what came
 * back into a picks file, listing who is still missing, and printing pick sheets. The Add
 * functions bind the command line's options to one shared request; after the parse, RunPicks looks
 * up which part was chosen and hands it that request. Form and sheet build their week from the
 * teams and participants files, while gather and missing take it from the forms folder and share
 * one reading step, ReadSources.
 */
#include <sys/stat.h>

#include <ctime>
#include <memory>

#include "base/error_locations.h"
#include "base/refusal.h"
#include "command/plugin_entries.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "common/input_file.h"
#include "common/text.h"
#include "common/utf8.h"
#include "picks/forms_folder.h"
#include "picks/gather.h"
#include "picks/missing_rules.h"
#include "picks/received.h"
#include "picks/secrets.h"

namespace scorvane::command {

namespace {

// The options that form and sheet share, as AddWeekOptions binds them. An empty participantsPath
// means that no participants file was given, which only sheet allows. The deadline is kept as the
// text typed, since it may be words such as "Sunday 1 pm".
struct WeekRequest {
  std::string teamsPath;
  std::string participantsPath;
  std::string title;
  std::string deadline;
  bool tiebreaker = false;
};

// What gather and missing take in: the week's forms and what came back for them.
struct SourcesRequest {
  std::string formsFolder;
  std::vector<std::string> files;
  std::string typedPath;
  // Empty means that the deadline the forms were made with counts.
  std::string deadline;
  picks::LatePicks late = picks::LatePicks::kRefuse;
};

// One request serves all four parts. Only one of them runs, so form and sheet can bind their
// options to the same week, and gather and missing to the same sources, without mixing values.
struct PicksRequest {
  // Not owned: the picks subcommand itself, which RunPicks asks for the part chosen.
  CLI::App* picks = nullptr;
  WeekRequest week;
  SourcesRequest sources;
  std::string output;
  std::string baseUrl;
  std::string replyTo;
  // The values here are the real defaults; the default_str calls further down only tell them in
  // the help, so the two must be changed together.
  std::string sheetOutput = "pick-sheet.pdf";
  std::string picksOutput = "picks.csv";
  // Empty means standard output. This is the -o of missing, kept apart from gather's picksOutput,
  // whose default is a file.
  std::string missingOutput;
  bool strict = false;
  picks::MissingRule missing = picks::MissingRule::kLeaveOut;
  // Read only when the rule for missing picks is kFavourites.
  std::string oddsPath;
};

picks::NamedText ReadNamed(const std::string& path) {
  return {path, common::RequiredInputFile(path)};
}

// Reads the files, has them checked together and only then adds the title, the deadline and the
// tiebreaker, which therefore play no part in the check. With no participants file the list is
// empty, and Sheet then reports one blank sheet.
picks::Week WeekOf(const WeekRequest& request, CommandEnvironment& environment) {
  picks::NamedText teams = ReadNamed(request.teamsPath);
  std::vector<picks::WeekParticipant> participants;
  if (!request.participantsPath.empty()) {
    participants = picks::ReadParticipants(ReadNamed(request.participantsPath));
  }
  std::vector<std::string> warnings;
  picks::Week week = picks::CheckedWeek(teams, request.participantsPath, participants, warnings);
  // The warnings are told before the caller does anything with the week, so they come ahead of its
  // own messages.
  for (const std::string& warning : warnings) WarningsOn(environment)(warning);
  week.title = request.title;
  week.deadline = request.deadline;
  week.tiebreaker = request.tiebreaker;
  return week;
}

int Form(const PicksRequest& request, CommandEnvironment& environment) {
  picks::Week week = WeekOf(request.week, environment);
  // Set here and not in WeekOf, since form alone has the --reply-to option.
  week.replyTo = request.replyTo;
  std::vector<std::string> written =
      picks::MakeForms(request.output, ReadNamed(request.week.teamsPath), week, request.baseUrl);
  WriteVisibleLines(environment.out, "Made the forms of " +
                                         common::Counted(week.participants.size(), "participant") +
                                         " in " + request.output + " (week " + week.id + "):");
  for (const picks::WeekParticipant& participant : week.participants) {
    WriteVisibleLines(environment.out, "  " + participant.form + "  " + participant.name);
  }
  // Without a base URL the line speaks of each participant's "address and form"; with one, of
  // "address and form and link".
  WriteVisibleLines(environment.out,
                    "The tokens are in " + request.output + "/" + picks::kTokensFile +
                        " (only you may read it); " + picks::kSendFile +
                        " lists each participant's address and form" +
                        (request.baseUrl.empty() ? "" : " and link") + " for a mail merge.");
  return 0;
}

// Whether two paths name one file.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // Device and inode are compared, not the text of the paths, so "picks.csv", "./picks.csv" and a
  // link to it are all one file. A path that cannot be looked up, such as an output not made yet,
  // is the same as nothing.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A week's forms and everything that came back for it, read.
struct Sources {
  picks::Week week;
  std::vector<picks::Received> received;
  std::vector<picks::TypedRow> typed;
  std::vector<std::string> read;  // every file read, for an output never to be one of them
  picks::GatherRules rules;
};

// The one reading step of gather and missing, so both judge the same picks by the same deadline
// and late rule. The week comes first, because the typed rows are read against it. The rule for
// missing picks is left at its default; Gather sets its own afterwards.
Sources ReadSources(const SourcesRequest& request) {
  Sources sources{picks::LoadFormsFolder(request.formsFolder), {}, {}, {}, {}};
  sources.read = picks::FormsFolderFiles(request.formsFolder, sources.week);
  sources.received = picks::ReceivedInPaths(request.files, sources.read);
  // The picks saved through the service are read as the mailed ones are.
  for (picks::ServedFile& served : picks::ServedFiles(request.formsFolder)) {
    std::vector<picks::Received> ofFile = picks::ReceivedInFile(served.label, served.bytes);
    sources.received.insert(sources.received.end(), ofFile.begin(), ofFile.end());
    sources.read.push_back(served.label);
  }
  if (!request.typedPath.empty()) {
    sources.typed = picks::ReadTypedRows(sources.week, ReadNamed(request.typedPath));
    sources.read.push_back(request.typedPath);
  }
  // The time is taken once for the run, so that all picks are measured against the same moment.
  sources.rules.now = static_cast<std::int64_t>(std::time(nullptr));
  sources.rules.late = request.late;
  // The deadline the forms were made with, when it is a time; the one given counts over it.
  if (request.deadline.empty()) sources.rules.deadline = picks::DeadlineTime(sources.week.deadline);
  if (!request.deadline.empty()) {
    // A deadline given for this run must be a time. Were one that cannot be read passed over, the
    // run would go on without the limit that was asked for.
    sources.rules.deadline = picks::DeadlineTime(request.deadline);
    if (!sources.rules.deadline) {
      throw Refusal("--deadline " + common::QuotedInput(request.deadline) +
                    " is not a time; write it as 2025-09-07 13:00 (your time zone), or with "
                    "the zone, as 2025-09-07T17:00Z or 2025-09-07 13:00 -04:00");
    }
  }
  return sources;
}

// Refuses an output that is one of the inputs, before anything is written.
void RefuseOwnInput(const std::string& output, const std::vector<std::string>& read) {
  for (const std::string& input : read) {
    if (SameFile(output, input)) {
      // The input is named only when it is spelled differently: an output picks.csv that is also
      // the input ./picks.csv gives "-o picks.csv is ./picks.csv, one of gather's own inputs".
      throw Refusal("-o " + output + " is " + (output == input ? "" : input + ", ") +
                    "one of gather's own inputs; nothing was touched (name a picks file of its "
                    "own)");
    }
  }
}

// Refuses to replace a picks file that holds rows this week's gather did not write.
void RefuseToLoseRows(const std::string& output, const std::string& formsFolder) {
  // Filled by both readings below and not told: a file that cannot be read is no reason to refuse
  // here.
  std::string problem;
  std::optional<std::string> existing = common::ReadInputFile(output, problem);
  if (!existing) return;  // nothing there (or nothing readable, which the writing tells)
  // The copy that the last gather left in the forms folder tells its own rows from those added by
  // hand. Where there is no copy, the picks file is compared with an empty text.
  std::optional<std::string> written =
      common::ReadInputFile(formsFolder + "/" + picks::kGatheredFile, problem);
  std::vector<std::string> foreign = picks::RowsNotWritten(*existing, written.value_or(""));
  if (foreign.empty()) return;
  throw Refusal(output + " holds rows that gather did not write (" + common::Listed(foreign) +
                "), which a new picks file would lose; nothing was written. Give rows typed from "
                "paper in a file of their own with --typed FILE, or move " +
                output + " away to gather anew");
}

// Goes to the error stream, so that the list of missing participants on standard output holds
// nothing but its rows.
void TellRefused(const picks::Gathered& gathered, CommandEnvironment& environment) {
  for (const std::string& refused : gathered.refused) WriteVisibleLines(environment.err, refused);
}

// What gather wrote: who is in the picks file and how, what was noted, who is missing.
void TellGathered(const picks::Gathered& gathered, const PicksRequest& request,
                  CommandEnvironment& environment) {
  WriteVisibleLines(environment.out,
                    "Wrote the picks of " +
                        common::Counted(static_cast<size_t>(gathered.rows), "participant") +
                        " to " + request.picksOutput + ":");
  for (const std::string& sent : gathered.sent) WriteVisibleLines(environment.out, "  " + sent);
  // Rows made up by the --missing rule are marked with its name, to be told from picks that were
  // really sent.
  for (const std::string& filled : gathered.filled) {
    WriteVisibleLines(environment.out, "  " + filled + " (filled by --missing " +
                                           picks::RuleName(request.missing) + ")");
  }
  for (const std::string& note : gathered.notes) WriteVisibleLines(environment.out, note);
  for (const std::string& over : gathered.passedOver) {
    WriteVisibleLines(environment.out, over + " (passed over)");
  }
  if (!gathered.missing.empty()) {
    environment.out << "No picks yet from " << gathered.missing.size() << ":\n";
    for (const std::string& name : gathered.missing) {
      WriteVisibleLines(environment.out, "  " + name);
    }
  }
}

// Each refusal comes before the first write, so a run that is refused by the checks here leaves
// the picks file and its copy in the forms folder as they were. Once both are written, what was
// written is told first, then what was refused.
int Gather(const PicksRequest& request, CommandEnvironment& environment) {
  Sources sources = ReadSources(request.sources);
  // The odds are needed by this rule alone. With another rule the file given with --odds is not
  // even read, so it is not among the inputs either.
  if (request.missing == picks::MissingRule::kFavourites) {
    if (request.oddsPath.empty()) {
      throw Refusal("--missing favourites needs the odds of the games: --odds FILE");
    }
    sources.rules.firstTeamChance =
        picks::FirstTeamChances(sources.week, ReadNamed(request.oddsPath));
    // Added before RefuseOwnInput runs, so that the odds file cannot be named as the output.
    sources.read.push_back(request.oddsPath);
  }
  sources.rules.missing = request.missing;
  RefuseOwnInput(request.picksOutput, sources.read);
  picks::Gathered gathered =
      picks::GatherPicks(sources.week, sources.received, sources.typed, sources.rules);
  const size_t refused = gathered.refused.size();
  // The refused picks are listed first and the count comes last: with two of them the closing line
  // begins "scorvane-pool: 2 files were refused; nothing was written".
  if (request.strict && refused > 0) {
    std::vector<std::string> lines = gathered.refused;
    lines.push_back("scorvane-pool: " + std::to_string(refused) +
                    (refused == 1 ? " file was" : " files were") +
                    " refused; nothing was written (--strict; leave them out, or ask for the "
                    "picks again)");
    throw Refusal::Listing(lines);
  }
  // Stops a gather without a single row from replacing an earlier picks file with an empty one.
  // The refusals are listed here too, as they may be the reason that nothing is left.
  if (gathered.rows == 0) {
    std::vector<std::string> lines = gathered.refused;
    lines.push_back("scorvane-pool: no picks in the files; nothing was written");
    throw Refusal::Listing(lines);
  }
  // Must run before the two writes: it compares the old picks file with the old copy, and both are
  // about to be replaced.
  RefuseToLoseRows(request.picksOutput, request.sources.formsFolder);
  ReplaceFileAtPath(request.picksOutput, gathered.picksCsv, 0644, location::kPicksGatherWrite);
  // The same bytes again, as the copy that RefuseToLoseRows compares with at the next gather. If
  // the two differed, gather's own rows could be taken for somebody else's. Mode 0600 keeps this
  // copy to its owner, while the picks file is made with 0644.
  ReplaceFileAtPath(request.sources.formsFolder + "/" + picks::kGatheredFile, gathered.picksCsv,
                    0600, location::kPicksGatherWrite);
  TellGathered(gathered, request, environment);
  if (refused == 0) return 0;
  TellRefused(gathered, environment);
  environment.err << "scorvane-pool: " << refused << (refused == 1 ? " was" : " were")
                  << " refused (listed above); the others' picks were written (--strict "
                     "writes nothing while any is refused)\n";
  // A status of its own, apart from 0 and from a failure: the picks file was written, but not with
  // everything that was sent.
  return kStatusSomeRefused;
}

// Runs the same gathering as Gather, but uses only its list of missing names and writes no picks
// file. Somebody whose picks were all refused therefore still gets a reminder.
int Missing(const PicksRequest& request, CommandEnvironment& environment) {
  Sources sources = ReadSources(request.sources);
  // Only a named file can be one of the inputs; with standard output there is nothing to compare.
  if (!request.missingOutput.empty()) RefuseOwnInput(request.missingOutput, sources.read);
  picks::Gathered gathered =
      picks::GatherPicks(sources.week, sources.received, sources.typed, sources.rules);
  std::string lines = picks::SendRowsOf(request.sources.formsFolder, gathered.missing);
  if (request.missingOutput.empty()) {
    // The rows go out with no message around them, so that they can be piped or redirected
    // straight into a file. The message that tells the count is written only when the rows go to a
    // file.
    environment.out << lines;
  } else {
    ReplaceFileAtPath(request.missingOutput, lines, 0644, location::kPicksGatherWrite);
    WriteVisibleLines(environment.out, "Wrote the lines of " + std::string(picks::kSendFile) +
                                           " for the " + std::to_string(gathered.missing.size()) +
                                           " without picks to " + request.missingOutput + ".");
  }
  if (gathered.refused.empty()) return 0;
  TellRefused(gathered, environment);
  environment.err << "scorvane-pool: " << gathered.refused.size()
                  << (gathered.refused.size() == 1 ? " was" : " were")
                  << " refused (listed above), and their senders counted as without picks\n";
  return kStatusSomeRefused;
}

// The week is read and checked before the PDF plugin is loaded, so a mistake in the teams or
// participants file is told first, even where the plugin cannot be loaded.
int Sheet(const PicksRequest& request, CommandEnvironment& environment) {
  picks::Week week = WeekOf(request.week, environment);
  std::string refusal;
  // The plugin's entry reports a failure as a status other than 0, with the reason in refusal; it
  // is turned into an exception here, like the other refusals of this command.
  if (LoadWritePickSheet(environment.commandFolder)(week, request.sheetOutput, refusal) != 0) {
    throw Refusal(refusal);
  }
  WriteVisibleLines(environment.out,
                    "Wrote " + request.sheetOutput + ": " +
                        (week.participants.empty()
                             ? std::string("a blank pick sheet")
                             : "a pick sheet for each of " +
                                   common::Counted(week.participants.size(), "participant")) +
                        ".");
  return 0;
}

// Taking the front is sound because require_subcommand(1) lets the parse through only with exactly
// one part chosen. The names must match those given to add_subcommand. Sheet is what remains, so a
// new part without a branch of its own here would run Sheet.
int RunPicks(const PicksRequest& request, CommandEnvironment& environment) {
  const std::string chosen = request.picks->get_subcommands().front()->get_name();
  if (chosen == "form") return Form(request, environment);
  if (chosen == "gather") return Gather(request, environment);
  if (chosen == "missing") return Missing(request, environment);
  return Sheet(request, environment);
}

// Used by form, which must have participants to make forms for, and by sheet, which can do without
// them.
void AddWeekOptions(CLI::App& command, WeekRequest& week, bool participantsRequired) {
  command.add_option("--teams", week.teamsPath, "the teams file, as create reads it")
      ->type_name("TEAMS.csv")
      ->required();
  CLI::Option* participants = command.add_option(
      "--participants", week.participantsPath,
      "the participants: a header row, then a name and, optionally, a mail address per row");
  participants->type_name("PEOPLE.csv");
  if (participantsRequired) participants->required();
  command.add_option("--title", week.title, "the title at the top (as OFFICE POOL, WEEK 3)");
  command.add_option("--deadline", week.deadline,
                     "when the picks are due (as Sunday 1 pm); a time with its offset, as "
                     "2027-01-10T13:00-05:00, locks the served forms then");
  command.add_flag("--tiebreaker", week.tiebreaker,
                   "ask for a guess of the total points of the week's last game");
}

// Shared by gather and missing, so that the same arguments can be given to both. FILE is not
// required: there may be only typed rows, or picks saved through the service.
void AddSourceOptions(CLI::App& command, SourcesRequest& sources) {
  command.add_option("--forms", sources.formsFolder, "the folder that picks form wrote")
      ->type_name("FOLDER")
      ->required();
  command.add_option("FILE", sources.files,
                     "the picks files, mails, mbox files and Maildir folders (the picks saved "
                     "through serve are read from the forms folder)");
  command
      .add_option("--typed", sources.typedPath,
                  "rows typed from paper sheets, in the picks file's columns (as create reads "
                  "them); a typed row counts over mailed picks")
      ->type_name("TYPED.csv");
  command.add_option("--deadline", sources.deadline,
                     "when the picks were due: 2025-09-07 13:00 (your time zone) or with a zone "
                     "(2025-09-07T17:00Z); picks saved or mailed after it are late (default: "
                     "the forms' --deadline, when that is a time)");
  // The map turns the word given into the enum's value. When the option is left out no word is
  // looked up, and the kRefuse set in SourcesRequest stays.
  command
      .add_option("--late", sources.late,
                  "late picks: refuse (the default: the deadline is the pool's rule) or keep "
                  "(counted, and told)")
      ->transform(OneOfTheWords(std::map<std::string, picks::LatePicks>{
          {"refuse", picks::LatePicks::kRefuse}, {"keep", picks::LatePicks::kKeep}}));
}

// picks form: the forms of a week, to send to the participants.
void AddFormCommand(CLI::App& picks, PicksRequest& request) {
  CLI::App* form = picks.add_subcommand("form", "Writes a pick form for each participant");
  form->footer(
      "Writes into FOLDER one HTML file per participant (it works opened from a mail or from\n"
      "web space, and fetches nothing), tokens.csv with each form's own token (readable only by\n"
      "you), teams.csv (the teams file, for gather) and send.csv (participant, address, form)\n"
      "for a mail merge. A form holds its participant's token, so its name holds a random part\n"
      "(picks-ann-tremaine-3f9c2a7b1d0e4c58.html) that no other form's name tells: on web space,\n"
      "put only the forms, in a folder the server does not list, and send each participant the\n"
      "address of their own. A folder that already holds a week's forms is refused. With\n"
      "--reply-to, each form has a Send by mail button beside Save and Copy, which opens the\n"
      "participant's mail program on a mail to that address with the picks in it.");
  AddWeekOptions(*form, request.week, true);
  form->add_option("--out", request.output, "the folder of the week's forms (made when missing)")
      ->type_name("FOLDER")
      ->required();
  form->add_option("--base-url", request.baseUrl,
                   "the address at which serve is reached; send.csv then holds each "
                   "participant's own link")
      ->type_name("URL");
  form->add_option("--reply-to", request.replyTo,
                   "the mail address the forms send their picks to (Send by mail)")
      ->type_name("ADDRESS")
      ->check([](const std::string& address) {
        // CLI11 takes an empty string from a check as approval and any other text as the error to
        // show, so a bad address ends the parse before any form is made.
        return picks::IsMailAddress(address)
                   ? std::string()
                   : "a mail address as name@example.org (letters, digits and . _ + - before "
                     "the @), not " +
                         common::QuotedInput(address);
      });
}

// picks gather: what came back, into the picks file create reads.
void AddGatherCommand(CLI::App& picks, PicksRequest& request) {
  CLI::App* gather =
      picks.add_subcommand("gather", "Reads the picks sent back into a picks file for create");
  gather->footer(
      "Each FILE is a saved picks file, a whole saved mail (its attachments, its text and HTML,\n"
      "forwards, in any encoding and character set), an mbox file or a Maildir folder. Picks\n"
      "with another week's id, a token that is not one of the folder's, values the form would\n"
      "not save, or a time saved in the future are refused and listed; the others are written,\n"
      "and the exit status is 3 when any was refused (--strict: nothing is written then). Of a\n"
      "participant's picks the latest count; a row typed (--typed) counts over mailed picks. A\n"
      "picks file holding rows that gather did not write is never replaced.");
  AddSourceOptions(*gather, request.sources);
  gather->add_option("-o,--output", request.picksOutput, "the picks file to write")
      ->type_name("PICKS.csv")
      ->default_str("picks.csv");
  gather->add_flag("--strict", request.strict, "write nothing when any file or block is refused");
  // That favourites also needs --odds is checked in Gather, not by the parser, so it is told as a
  // refusal and not as a usage error.
  gather
      ->add_option("--missing", request.missing,
                   "what a participant without picks gets: no row (leave-out, the default), each "
                   "game's favourite by --odds, the most points on the likeliest (favourites), or "
                   "each game's first team, the points in game order (first-teams)")
      ->transform(OneOfTheWords(std::map<std::string, picks::MissingRule>{
          {"leave-out", picks::MissingRule::kLeaveOut},
          {"favourites", picks::MissingRule::kFavourites},
          {"first-teams", picks::MissingRule::kFirstTeams}}));
  gather
      ->add_option("--odds", request.oddsPath,
                   "the games' odds, as chances reads them, for --missing favourites")
      ->type_name("ODDS.csv");
}

// picks missing: the send.csv rows of those without picks yet.
void AddMissingCommand(CLI::App& picks, PicksRequest& request) {
  CLI::App* missing = picks.add_subcommand(
      "missing", "Writes the lines of send.csv for those who have sent no picks yet");
  missing->footer(
      "Reads what gather reads and writes the header and the rows of the forms folder's\n"
      "send.csv for the participants without picks: a mail merge of reminders to just them.");
  AddSourceOptions(*missing, request.sources);
  // No default_str here: an empty path is what selects standard output in Missing.
  missing
      ->add_option("-o,--output", request.missingOutput,
                   "the file to write (default: standard output)")
      ->type_name("SEND.csv");
}

// picks sheet: the week on paper.
void AddSheetCommand(CLI::App& picks, PicksRequest& request) {
  CLI::App* sheet = picks.add_subcommand("sheet", "Writes a printable pick sheet (PDF)");
  sheet->footer(
      "One page per participant with their name, or one blank sheet without --participants.");
  // With false, participants may be left out, which is how a blank sheet is asked for.
  AddWeekOptions(*sheet, request.week, false);
  sheet->add_option("-o,--output", request.sheetOutput, "the PDF file to write")
      ->type_name("SHEET.pdf")
      ->default_str("pick-sheet.pdf");
}

}  // namespace

void AddPicksSubcommand(Subcommands& subcommands) {
  // Kept alive by the action's copy of the pointer: the options hold references into the request,
  // and both the parse and the action come after this function has returned.
  auto request = std::make_shared<PicksRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& picks =
      subcommands.Add("picks", "Pick forms for the participants, and gathering what they send",
                      [request, &environment] { return RunPicks(*request, environment); });
  if (!subcommands.DefinesWhole(picks)) return;
  // Set before the command line is parsed, since RunPicks reads the chosen part through this
  // pointer.
  request->picks = &picks;
  // Exactly one part must be named; picks alone is a usage error, and so the action never runs
  // without a choice.
  picks.require_subcommand(1);
  picks.footer(
      "A week's picks: form makes a pick form for each participant, to send by mail; each\n"
      "saves a small picks file or pastes its text into a mail; gather reads the files and mails\n"
      "back into the picks file that create reads, missing lists who has sent none. sheet prints\n"
      "the same on paper.");

  AddFormCommand(picks, *request);
  AddGatherCommand(picks, *request);
  AddMissingCommand(picks, *request);
  AddSheetCommand(picks, *request);
}

}  // namespace scorvane::command
