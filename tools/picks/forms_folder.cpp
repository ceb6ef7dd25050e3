/*
 * Turns a week into a folder of files, with one form per participant, and turns such a folder back
 * into a week. Making gives the week its random id, tokens and form names, builds the bytes of
 * each file in memory, looks for names already there, and only then creates the first file.
 * Loading starts from the tokens file, which ties participant, token and form together, then adds
 * the teams and, if present, the title and deadline. Writers and readers agree on columns by
 * position, so a change to one needs the same change in the other.
 */
#include "picks/forms_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include "base/error.h"
#include "base/error_locations.h"
#include "common/csv_reader.h"
#include "common/csv_writer.h"
#include "common/input_file.h"
#include "common/text.h"
#include "common/utf8.h"
#include "picks/pick_form.h"
#include "picks/secrets.h"
#include "picks/submission.h"
#include "pool/posix_file_system.h"

namespace scorvane::picks {

namespace {

constexpr unsigned kOwnerOnly = 0600;
constexpr unsigned kReadable = 0644;

// "picks-ann-tremaine-3f9c2a7b1d0e4c58.html": the name as file names spell it, then a part from
// the system's random source, as the tokens are, so that no one derives another's form's name
// (and with it its address on web space) from their own.
std::string FormFileName(const std::string& name, size_t number, std::set<std::string>& taken) {
  std::string part = FileNamePart(name);
  // A name that leaves nothing usable for a file name falls back on the participant's place in the
  // list: the third becomes "participant-3".
  if (part.empty()) part = "participant-" + std::to_string(number);
  std::string file;
  // A name drawn before is drawn again, since insert reports false for it. Two participants whose
  // names come out as the same part thus still get files of their own.
  do {
    file = "picks-" + part + "-" + RandomHex(kFormNameRandomDigits / 2) + ".html";
  } while (!taken.insert(file).second);
  return file;
}

std::string SendFileBytes(const Week& week, const std::string& baseUrl) {
  common::CsvWriter csv;
  if (baseUrl.empty()) {
    csv.TextRow({"Participant", "Address", "Form"});
  } else {
    csv.TextRow({"Participant", "Address", "Form", "Link"});
  }
  for (const WeekParticipant& participant : week.participants) {
    if (baseUrl.empty()) {
      csv.TextRow({participant.name, participant.address, participant.form});
    } else {
      // The link is dereferenced unchecked, so the base URL must have passed
      // RefuseABaseUrlForNoLink before this is called. MakeForms does that first.
      csv.TextRow({participant.name, participant.address, participant.form,
                   *ParticipantLink(baseUrl, participant.token)});
    }
  }
  return csv.bytes();
}

std::string WeekFileBytes(const Week& week) {
  common::CsvWriter csv;
  csv.TextRow({"Title", "Deadline"});
  csv.TextRow({week.title, week.deadline});
  return csv.bytes();
}

std::string ReadFolderFile(const std::string& folder, const std::string& name) {
  std::string problem;
  std::optional<std::string> bytes = common::ReadInputFile(folder + "/" + name, problem);
  if (!bytes) {
    throw Refusal(problem + " (is " + folder + " a folder of forms that picks form made?)");
  }
  return *bytes;
}

// The rows of one of the folder's files; a refusal where its CSV syntax goes wrong.
std::vector<common::CsvRow> FolderFileRows(const NamedText& file) {
  // The reader's error knows only the row, so the file's label is added here, where both are at
  // hand.
  try {
    return common::ReadCsv(file.bytes);
  } catch (const common::CsvSyntaxError& error) {
    throw Refusal(file.label + ", row " + std::to_string(error.row()) + ": " + error.what());
  }
}

// What the tokens file holds: the week's id, whether it asks for the tiebreaker, and each
// participant with their token and form.
struct FormsTokens {
  // The tokens file has no address column, so participants read from it come without one.
  // SendRowsOf goes to send.csv for that reason.
  std::string weekId;
  bool tiebreaker = false;
  std::vector<WeekParticipant> participants;
};

FormsTokens ReadTokensFile(const NamedText& tokens) {
  std::vector<common::CsvRow> rows = FolderFileRows(tokens);
  // Of the header only the first cell's text and the number of cells are compared. The other
  // columns are taken by position, in the order TokensFileBytes writes them.
  if (rows.empty() || rows[0].cells.size() != 5 || rows[0].cells[0] != "Participant") {
    throw Refusal(tokens.label + " is not the tokens file of a week's forms");
  }
  FormsTokens read;
  for (size_t i = 1; i < rows.size(); ++i) {
    const common::CsvRow& row = rows[i];
    std::string where = tokens.label + ", row " + std::to_string(row.number);
    if (row.cells.size() != 5) throw Refusal(where + ": not a participant's five columns");
    WeekParticipant participant;
    participant.row = row.number;
    participant.name = row.cells[0];
    participant.token = row.cells[1];
    participant.form = row.cells[4];
    // Only lower-case digits pass; a token whose letters were turned into capitals is refused
    // here.
    if (participant.token.size() != kTokenDigits ||
        participant.token.find_first_not_of("0123456789abcdef") != std::string::npos) {
      throw Refusal(where + ": the token is not 32 hex digits");
    }
    // Anything but exactly "yes" counts as no.
    bool tiebreaker = row.cells[3] == "yes";
    // The first participant's row sets the week and the tiebreaker, and each later row must repeat
    // them. Rows pasted in from another week's tokens file are therefore refused, not mixed in.
    if (i == 1) {
      read.weekId = row.cells[2];
      read.tiebreaker = tiebreaker;
    } else if (row.cells[2] != read.weekId || tiebreaker != read.tiebreaker) {
      throw Refusal(where + ": the week or the tiebreaker differs from the first row's");
    }
    read.participants.push_back(std::move(participant));
  }
  // A file with a header and nothing below it passes the loop untouched and ends here, as its week
  // id is still empty.
  if (read.weekId.size() != kWeekIdDigits) {
    throw Refusal(tokens.label + " holds no participant with a week's id");
  }
  return read;
}

// The title and the deadline the forms were made with, from the week file when the folder has one.
void ReadWeekFile(const std::string& folder, Week& week) {
  struct stat status {};
  if (stat((folder + "/" + kWeekFile).c_str(), &status) != 0) return;
  NamedText given{folder + "/" + kWeekFile, ReadFolderFile(folder, kWeekFile)};
  std::vector<common::CsvRow> rows = FolderFileRows(given);
  // The header and one row, no more: a blank title or deadline is still a cell and passes, while a
  // missing column is refused.
  if (rows.size() != 2 || rows[1].cells.size() != 2) {
    throw Refusal(given.label + " is not the title and deadline of a week's forms");
  }
  week.title = rows[1].cells[0];
  week.deadline = rows[1].cells[1];
}

}  // namespace

std::string ServedFileName(const WeekParticipant& participant) {
  std::string name = participant.form;
  // Five is the length of ".html": "picks-ann-3f9c.html" gives "picks-ann-3f9c.txt". A form name
  // without that ending just gets ".txt" added.
  if (name.ends_with(".html")) name.resize(name.size() - 5);
  return name + ".txt";
}

std::vector<ServedFile> ServedFiles(const std::string& folder) {
  std::vector<ServedFile> files;
  const std::string served = folder + "/" + kServedFolder;
  DIR* listing = opendir(served.c_str());
  if (listing == nullptr) {
    // The folder not being there means no picks were served. Other failures, such as a lack of
    // permission, are refused, or served picks would silently count as none.
    if (errno == ENOENT) return files;
    throw Refusal("cannot read the folder " + served + ": " + std::strerror(errno));
  }
  std::vector<std::string> names;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name.starts_with("picks-") && name.ends_with(".txt")) names.push_back(name);
  }
  // Closed before the files are read, because ReadFolderFile can throw and would leave the listing
  // open.
  closedir(listing);
  // readdir promises no order; sorting gives the same list for the same files on each run.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    files.push_back({served + "/" + name, ReadFolderFile(served, name)});
  }
  return files;
}

std::string TokensFileBytes(const Week& week) {
  common::CsvWriter csv;
  csv.TextRow({"Participant", "Token", "Week", "Tiebreaker", "Form"});
  for (const WeekParticipant& participant : week.participants) {
    csv.TextRow({participant.name, participant.token, week.id, week.tiebreaker ? "yes" : "no",
                 participant.form});
  }
  return csv.bytes();
}

std::optional<std::string> ParticipantLink(std::string_view baseUrl, std::string_view token) {
  std::string_view rest = baseUrl;
  if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else {
    return std::nullopt;
  }
  if (rest.empty() || rest.front() == '/' ||
      rest.find_first_of("?#\\ \t\r\n<>\"'") != std::string_view::npos) {
    return std::nullopt;
  }
  while (baseUrl.ends_with('/')) baseUrl.remove_suffix(1);
  return std::string(baseUrl) + kFormPath + std::string(token);
}

namespace {

void RefuseABaseUrlForNoLink(const std::string& baseUrl) {
  // The empty token serves as a probe, as the answer depends on the base URL alone.
  if (!baseUrl.empty() && !ParticipantLink(baseUrl, "")) {
    throw Refusal("the base URL " + common::QuotedInput(baseUrl) +
                  " is no address for the participants' links (as https://pool.example.org)");
  }
}

}  // namespace

std::vector<std::string> MakeForms(FileSystem& folder, const std::string& shownAs,
                                   const NamedText& teams, Week& week, const std::string& baseUrl) {
  RefuseABaseUrlForNoLink(baseUrl);
  week.id = RandomHex(kWeekIdDigits / 2);
  std::set<std::string> taken = {kTokensFile, kTeamsFile, kSendFile, kWeekFile};
  for (size_t p = 0; p < week.participants.size(); ++p) {
    WeekParticipant& participant = week.participants[p];
    // Token and form name are stored in the caller's week before any bytes are built, because the
    // tokens file, the pages and send.csv are all made from them. The week keeps these new values
    // even when the call is refused further down.
    participant.token = RandomHex(kTokenDigits / 2);
    participant.form = FormFileName(participant.name, p + 1, taken);
  }
  // The tokens first: the file that claims the folder for this week.
  std::vector<std::pair<std::string, std::string>> files = {{kTokensFile, TokensFileBytes(week)},
                                                            {kTeamsFile, teams.bytes},
                                                            {kWeekFile, WeekFileBytes(week)}};
  for (const WeekParticipant& participant : week.participants) {
    files.emplace_back(participant.form, PickFormPage(week, participant));
  }
  // Last in the list, so the mail merge file appears only after every form it names.
  files.emplace_back(kSendFile, SendFileBytes(week, baseUrl));

  // All names are checked before the first write, so that the refusal can list each file in the
  // way and leave the folder as it was.
  std::string there;
  for (const auto& [name, bytes] : files) {
    if (folder.Exists(name)) there += (there.empty() ? "" : ", ") + name;
  }
  if (!there.empty()) {
    throw Refusal(shownAs + " already holds " + there +
                  "; nothing was written (the forms of a week go into a folder of their "
                  "own, and the tokens of forms sent out are never replaced)");
  }
  std::vector<std::string> written;
  try {
    for (const auto& [name, bytes] : files) {
      bool secret = name != kTeamsFile && name != kSendFile && name != kWeekFile;
      folder.CreateFileDurably(name, bytes, secret ? kOwnerOnly : kReadable,
                               location::kPicksFormWrite);
      // Noted only once the creation has returned. The removal below goes by this list, so the
      // file that failed, which may be someone else's, is not touched.
      written.push_back(name);
    }
  } catch (const NumberedError&) {
    // What this call made goes with the failure; a file it never made is left as it is.
    for (const std::string& name : written) {
      // A removal that fails is passed over, so that the rest are still tried and the caller gets
      // the first error, not this one.
      try {
        folder.Remove(name, location::kPicksFormWrite);
      } catch (const NumberedError&) {
      }
    }
    throw;
  }
  return written;
}

std::string SendRowsOf(const std::string& folder, const std::vector<std::string>& names) {
  NamedText send{folder + "/" + kSendFile, ReadFolderFile(folder, kSendFile)};
  std::vector<common::CsvRow> rows = FolderFileRows(send);
  common::CsvWriter csv;
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string name = common::TrimmedCell(rows[i], 1);
    // Letter case and blanks around a name do not matter. A name that matches no row adds nothing
    // and raises no error, and without names the header alone comes back.
    bool named = std::any_of(names.begin(), names.end(), [&name](const std::string& wanted) {
      return common::SameIgnoringCase(common::Trimmed(wanted), name);
    });
    if (i == 0 || named) csv.TextRow(rows[i].cells);
  }
  return csv.bytes();
}

std::vector<std::string> FormsFolderFiles(const std::string& folder, const Week& week) {
  std::vector<std::string> files;
  // Paths are listed whether or not the files exist yet, gathered.csv before the first gather
  // among them.
  for (const char* name : {kTokensFile, kTeamsFile, kWeekFile, kSendFile, kGatheredFile}) {
    files.push_back(folder + "/" + name);
  }
  for (const WeekParticipant& participant : week.participants) {
    files.push_back(folder + "/" + participant.form);
  }
  return files;
}

std::vector<std::string> MakeForms(const std::string& folder, const NamedText& teams, Week& week,
                                   const std::string& baseUrl) {
  // Refused before the folder is made.
  RefuseABaseUrlForNoLink(baseUrl);
  // A folder already there is used with the permissions it has; 0700 applies only to one made
  // here. Missing parent folders are not made, so a path below one is refused.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Refusal("cannot make the folder " + folder + ": " + std::strerror(errno));
  }
  PosixFileSystem files(folder);
  return MakeForms(files, folder, teams, week, baseUrl);
}

Week LoadFormsFolder(const std::string& folder) {
  NamedText tokens{folder + "/" + kTokensFile, ReadFolderFile(folder, kTokensFile)};
  NamedText teams{folder + "/" + kTeamsFile, ReadFolderFile(folder, kTeamsFile)};
  FormsTokens read = ReadTokensFile(tokens);
  std::vector<std::string> warnings;
  // CheckedWeek is given only the teams and participants, so the id, the tiebreaker, the title and
  // the deadline have to be set on its result afterwards.
  Week checked = CheckedWeek(teams, tokens.label, read.participants, warnings);
  checked.id = read.weekId;
  checked.tiebreaker = read.tiebreaker;
  ReadWeekFile(folder, checked);
  return checked;
}

}  // namespace scorvane::picks
