#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/input_file.h"
#include "picks/week.h"

namespace scorvane::picks {

// The picks files and mails gather reads: a saved picks file is a kilobyte, a mail with a few
// attachments some megabytes.
inline constexpr common::InputFileKind kPicksFile{
    16 * 1024 * 1024, "16 MB", "a saved picks file or mail", "a picks file is a kilobyte"};

// A file handed to gather: how messages name it, and its bytes, or why it could not be read.
struct GatherFile {
  std::string label;
  std::optional<std::string> bytes;
  std::string problem;
};

// What gathering found. Nothing may be written while `refused` holds anything.
struct Gathered {
  // The picks file that create reads: a header row, then each participant who sent picks, in the
  // week's order: the name, then per game the number of the team picked and its points, and the
  // tiebreaker last when the week asks for one.
  //   Participant,Game 1,Points 1,Game 2,Points 2,Tiebreaker
  //   Ann Tremaine,1,2,4,1,41
  std::string picksCsv;
  std::vector<std::string> sent;     // "Ann Tremaine (saved 2025-09-07 18:22 UTC, ann.eml)"
  std::vector<std::string> notes;    // a participant who sent picks more than once: which count
  std::vector<std::string> refused;  // "forged.txt: the token ..."
  std::vector<std::string> missing;  // who has sent no picks yet
};

// Reads every block in the files, checks each against the week's tokens, its id and its games,
// and keeps each participant's latest picks (by the time saved; of two saved at once, the one
// given later).
Gathered GatherPicks(const Week& week, const std::vector<GatherFile>& files);

}  // namespace scorvane::picks
