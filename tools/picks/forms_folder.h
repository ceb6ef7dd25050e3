#pragma once

#include <string>
#include <vector>

#include "picks/week.h"

namespace scorvane::picks {

// The forms folder of a week, which picks form fills and picks gather reads (CSV, UTF-8, CR LF):
//   tokens.csv  created only readable by its owner: a header row, then a row per participant in
//               the order of the participants file: the name, the form's token, the week's id and
//               whether the week asks for a tiebreaker (both the same on every row), the form
//               Participant,Token,Week,Tiebreaker,Form
//               Ann
//               Tremaine,5f0c2b9d8e7a6c5b4a3928171605f4e3,9a3e1c2e7b6d4a10,yes,picks-ann-tremaine.html
//   teams.csv   the teams file the forms were made from, byte for byte, read as create reads it
//   send.csv    for a mail merge: Participant,Address,Form
//   *.html      the forms, one per participant (each holds its token, so only its owner reads it)
// Every file is created new: a folder that holds any of them already is refused, so that a week's
// tokens are never replaced while its forms are out.
inline constexpr char kTokensFile[] = "tokens.csv";
inline constexpr char kTeamsFile[] = "teams.csv";
inline constexpr char kSendFile[] = "send.csv";

// Gives the week its id and each participant a token and a form, and writes the folder (made
// when missing, only its owner may enter it). Returns the names of the files written, in order.
// Refuses (Refusal, nothing written) when the folder already holds one of them, or when the disk
// fails (after removing what it wrote).
std::vector<std::string> MakeForms(const std::string& folder, const NamedText& teams, Week& week);

// The week of a forms folder: its teams, participants, tokens, id and tiebreaker. Refuses
// (Refusal) a folder whose files are missing or not as MakeForms writes them.
Week LoadFormsFolder(const std::string& folder);

// tokens.csv of the week.
std::string TokensFileBytes(const Week& week);

}  // namespace scorvane::picks
