#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picks/week.h"
#include "pool/file_system.h"

namespace scorvane::picks {

// The forms folder of a week, which picks form fills and picks gather reads (CSV, UTF-8, CR LF):
//   tokens.csv  created only readable by its owner: a header row, then a row per participant in
//               the order of the participants file: the name, the form's token, the week's id and
//               whether the week asks for a tiebreaker (both the same on every row), the form
//               Participant,Token,Week,Tiebreaker,Form
//               Ann
//               Tremaine,5f0c2b9d8e7a6c5b4a3928171605f4e3,9a3e1c2e7b6d4a10,yes,
//               picks-ann-tremaine-3f9c2a7b1d0e4c58.html
//   teams.csv   the teams file the forms were made from, byte for byte, read as create reads it
//   week.csv    the week's title and deadline as given: a header row and one row
//               Title,Deadline
//               "OFFICE POOL, WEEK 3",2027-01-10T13:00-05:00
//   send.csv    for a mail merge: Participant,Address,Form, and with a base URL each
//               participant's own Link (the service's address of the form: the token, nothing
//               else of the participant)
//   *.html      the forms, one per participant (each holds its token, so only its owner reads it),
//               named after the participant (FileNamePart) with kFormNameRandomDigits random hex
//               digits, so that a form's name tells nothing of another's
//   gathered.csv  written by picks gather, only readable by its owner: the picks file as gather
//               last wrote it, so that a later gather sees which rows of the picks file are
//               not its own (a row the operator typed in) and never replaces them unasked
// Every file is created new: a folder that holds any of them already is refused, so that a week's
// tokens are never replaced while its forms are out.
inline constexpr char kTokensFile[] = "tokens.csv";
inline constexpr char kTeamsFile[] = "teams.csv";
inline constexpr char kSendFile[] = "send.csv";
inline constexpr char kWeekFile[] = "week.csv";
inline constexpr size_t kFormNameRandomDigits = 16;
// The picks saved through the service (serve): served/picks-ann-tremaine.txt, a participant's
// latest as the form would save them (picks/submission.h), the server's time as the time saved.
inline constexpr char kServedFolder[] = "served";

// The file of the participant's served picks in kServedFolder: the form's name, ".txt" for ".html".
std::string ServedFileName(const WeekParticipant& participant);

// The served picks of the forms folder, as files for gather: "week3/served/picks-ann.txt" and its
// bytes. None when nothing was served.
struct ServedFile {
  std::string label;
  std::string bytes;
};
std::vector<ServedFile> ServedFiles(const std::string& folder);

// Where the service answers a participant's form: kFormPath followed by the form's token.
inline constexpr char kFormPath[] = "/p/";

// The participant's link under the service's base URL ("https://pool.example.org" or with a
// folder, "https://example.org/pool/"), which must be an http or https address without a query or
// fragment; nothing for any other text.
std::optional<std::string> ParticipantLink(std::string_view baseUrl, std::string_view token);

inline constexpr char kGatheredFile[] = "gathered.csv";

// Gives the week its id and each participant a token and a form, and writes the forms folder's
// files into `folder` (shownAs names it in messages), each created new, the secret ones only
// readable by their owner; with a base URL, send.csv holds each participant's link. Returns the
// names of the files written, in order. Refuses (Refusal, nothing written) when the base URL is no
// address for links or the folder already holds one of the files; a failing disk is the
// NumberedError of the file that failed, once what was written is removed.
std::vector<std::string> MakeForms(FileSystem& folder, const std::string& shownAs,
                                   const NamedText& teams, Week& week,
                                   const std::string& baseUrl = "");
// The same into the folder at the path, made when missing (only its owner may enter it).
std::vector<std::string> MakeForms(const std::string& folder, const NamedText& teams, Week& week,
                                   const std::string& baseUrl = "");

// The week of a forms folder: its teams (with their kickoffs), participants, tokens, id,
// tiebreaker, title and deadline (none from a folder made before week.csv was written). Refuses
// (Refusal) a folder whose files are missing or not as MakeForms writes them.
Week LoadFormsFolder(const std::string& folder);

// The lines of the folder's send.csv (its header, then the rows of the participants named, in
// its order): a mail merge to just them.
std::string SendRowsOf(const std::string& folder, const std::vector<std::string>& names);

// The paths of the files of the folder that a week's forms are (tokens.csv, teams.csv, week.csv,
// send.csv, gathered.csv and the forms): what gather reads or writes there, and must never take for
// its output.
std::vector<std::string> FormsFolderFiles(const std::string& folder, const Week& week);

// tokens.csv of the week.
std::string TokensFileBytes(const Week& week);

}  // namespace scorvane::picks
