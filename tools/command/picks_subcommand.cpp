#include <memory>

#include "base/refusal.h"
#include "command/pdf_plugin_entries.h"
#include "command/subcommands.h"
#include "common/input_file.h"
#include "common/text.h"
#include "common/utf8.h"
#include "picks/forms_folder.h"
#include "picks/gather.h"
#include "picks/secrets.h"

namespace scorvane::command {

namespace {

struct WeekRequest {
  std::string teamsPath;
  std::string participantsPath;
  std::string title;
  std::string deadline;
  bool tiebreaker = false;
};

struct PicksRequest {
  CLI::App* picks = nullptr;
  WeekRequest week;
  std::string formsFolder;
  std::string output;
  std::string baseUrl;
  std::string replyTo;
  std::string sheetOutput = "pick-sheet.pdf";
  std::string picksOutput = "picks.csv";
  std::vector<std::string> files;
};

picks::NamedText ReadNamed(const std::string& path) {
  return {path, common::RequiredInputFile(path)};
}

picks::Week WeekOf(const WeekRequest& request, CommandEnvironment& environment) {
  picks::NamedText teams = ReadNamed(request.teamsPath);
  std::vector<picks::WeekParticipant> participants;
  if (!request.participantsPath.empty()) {
    participants = picks::ReadParticipants(ReadNamed(request.participantsPath));
  }
  std::vector<std::string> warnings;
  picks::Week week = picks::CheckedWeek(teams, request.participantsPath, participants, warnings);
  for (const std::string& warning : warnings) WarningsOn(environment)(warning);
  week.title = request.title;
  week.deadline = request.deadline;
  week.tiebreaker = request.tiebreaker;
  return week;
}

int Form(const PicksRequest& request, CommandEnvironment& environment) {
  picks::Week week = WeekOf(request.week, environment);
  week.replyTo = request.replyTo;
  std::vector<std::string> written =
      picks::MakeForms(request.output, ReadNamed(request.week.teamsPath), week, request.baseUrl);
  WriteVisibleLines(environment.out, "Made the forms of " +
                                         common::Counted(week.participants.size(), "participant") +
                                         " in " + request.output + " (week " + week.id + "):");
  for (const picks::WeekParticipant& participant : week.participants) {
    WriteVisibleLines(environment.out, "  " + participant.form + "  " + participant.name);
  }
  WriteVisibleLines(environment.out,
                    "The tokens are in " + request.output + "/" + picks::kTokensFile +
                        " (only you may read it); " + picks::kSendFile +
                        " lists each participant's address and form" +
                        (request.baseUrl.empty() ? "" : " and link") + " for a mail merge.");
  return 0;
}

int Gather(const PicksRequest& request, CommandEnvironment& environment) {
  picks::Week week = picks::LoadFormsFolder(request.formsFolder);
  std::vector<picks::GatherFile> files;
  for (const std::string& path : request.files) {
    picks::GatherFile file{path, std::nullopt, ""};
    file.bytes = common::ReadInputFile(path, file.problem, picks::kPicksFile);
    files.push_back(std::move(file));
  }
  // The picks saved through the service are read as the mailed ones are.
  for (picks::ServedFile& served : picks::ServedFiles(request.formsFolder)) {
    files.push_back({served.label, std::move(served.bytes), ""});
  }
  picks::Gathered gathered = picks::GatherPicks(week, files);
  if (!gathered.refused.empty()) {
    std::vector<std::string> lines = gathered.refused;
    lines.push_back("scorvane-pool: " + std::to_string(gathered.refused.size()) +
                    (gathered.refused.size() == 1 ? " file was" : " files were") +
                    " refused; nothing was written (leave them out, or ask for the picks again)");
    throw Refusal::Listing(lines);
  }
  if (gathered.sent.empty()) throw Refusal("no picks in the files; nothing was written");
  picks::ReplaceFileWhole(request.picksOutput, gathered.picksCsv, 0644);
  WriteVisibleLines(environment.out, "Wrote the picks of " +
                                         common::Counted(gathered.sent.size(), "participant") +
                                         " to " + request.picksOutput + ":");
  for (const std::string& sent : gathered.sent) WriteVisibleLines(environment.out, "  " + sent);
  for (const std::string& note : gathered.notes) WriteVisibleLines(environment.out, note);
  if (!gathered.missing.empty()) {
    environment.out << "No picks yet from " << gathered.missing.size() << ":\n";
    for (const std::string& name : gathered.missing) {
      WriteVisibleLines(environment.out, "  " + name);
    }
  }
  return 0;
}

int Sheet(const PicksRequest& request, CommandEnvironment& environment) {
  picks::Week week = WeekOf(request.week, environment);
  std::string refusal;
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

int RunPicks(const PicksRequest& request, CommandEnvironment& environment) {
  const std::string chosen = request.picks->get_subcommands().front()->get_name();
  if (chosen == "form") return Form(request, environment);
  if (chosen == "gather") return Gather(request, environment);
  return Sheet(request, environment);
}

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

}  // namespace

void AddPicksSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<PicksRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& picks =
      subcommands.Add("picks", "Pick forms for the participants, and gathering what they send",
                      [request, &environment] { return RunPicks(*request, environment); });
  if (!subcommands.DefinesWhole(picks)) return;
  request->picks = &picks;
  picks.require_subcommand(1);
  picks.footer(
      "A week's picks: form makes a pick form for each participant, to send by mail; each\n"
      "saves a small picks file or pastes its text into a mail; gather reads the files and mails\n"
      "back into the picks file that create reads. sheet prints the same on paper.");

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
  AddWeekOptions(*form, request->week, true);
  form->add_option("--out", request->output, "the folder of the week's forms (made when missing)")
      ->type_name("FOLDER")
      ->required();
  form->add_option("--base-url", request->baseUrl,
                   "the address at which serve is reached; send.csv then holds each "
                   "participant's own link")
      ->type_name("URL");
  form->add_option("--reply-to", request->replyTo,
                   "the mail address the forms send their picks to (Send by mail)")
      ->type_name("ADDRESS")
      ->check([](const std::string& address) {
        return picks::IsMailAddress(address)
                   ? std::string()
                   : "a mail address as name@example.org (letters, digits and . _ + - before "
                     "the @), not " +
                         common::QuotedInput(address);
      });

  CLI::App* gather =
      picks.add_subcommand("gather", "Reads the picks sent back into a picks file for create");
  gather->footer(
      "Each FILE is a saved picks file or a whole saved mail holding the picks' text. Picks with\n"
      "another week's id, a token that is not one of the folder's, or values the form would not\n"
      "save are refused, and then nothing is written. Of a participant's picks the latest count.");
  gather->add_option("--forms", request->formsFolder, "the folder that picks form wrote")
      ->type_name("FOLDER")
      ->required();
  gather->add_option("-o,--output", request->picksOutput, "the picks file to write")
      ->type_name("PICKS.csv")
      ->default_str("picks.csv");
  gather->add_option("FILE", request->files,
                     "the picks files and mails (the picks saved through serve are read from the "
                     "forms folder)");

  CLI::App* sheet = picks.add_subcommand("sheet", "Writes a printable pick sheet (PDF)");
  sheet->footer(
      "One page per participant with their name, or one blank sheet without --participants.");
  AddWeekOptions(*sheet, request->week, false);
  sheet->add_option("-o,--output", request->sheetOutput, "the PDF file to write")
      ->type_name("SHEET.pdf")
      ->default_str("pick-sheet.pdf");
}

}  // namespace scorvane::command
