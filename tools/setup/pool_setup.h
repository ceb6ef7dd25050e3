#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/colours.h"
#include "pool/file_system.h"
#include "pool/kickoff_file.h"
#include "pool/pool_journal.h"

namespace scorvane::setup {

// Creates a pool from two spreadsheet files, as the module expects to find it: TRANSFER, the
// pool's .DAT and its first .CUR record (no game played), and beside them the names as given.
//
// Teams file: a header row, then one row per team: name, short name. Two consecutive teams make
// one game, in the file's order. A column headed "Kickoff" gives each game its start (ISO 8601
// with its offset from UTC, pool/kickoff_file.h), in the row of either team or both.
//   Team,Short,Kickoff
//   Harbor Gulls,GULL,2027-01-10T13:00-05:00
//   Lakeside Otters,OTTR
// Picks file: a header row, then one row per participant: the name, then for each game the team
// picked (its number in the teams file, its name or its short name) and the confidence value.
//   Participant,Game 1,Points 1,Game 2,Points 2
//   Ann Tremaine,GULL,2,4,1
// A column headed "Tiebreaker" after the last game holds each participant's guess of the total
// points of the week's last game (a whole number). A last column headed "Filled by" names, for a
// participant who sent no picks, the rule by which gather filled them in (picks/gather.h).
// Both files are UTF-8 (a byte order mark is allowed); texts are stored in code page 437, names in
// their closest spelling there within the module's widths (common/pool_text.h), and as given in
// NAME.NAM.

// "14,1,1": foreground, background and border; nothing for any other text.
std::optional<Colours> ParseColours(const std::string& text);

// The .CUR record's carried text keeps the pool's screen colours, "14,1,1", so that the pool can
// be opened again in them; the module reads the field and writes it back unchanged.
std::string KeptColoursText(const Colours& colours);
// The colours kept in a carried text; nothing when it holds none that the screen accepts.
std::optional<Colours> KeptColours(const std::string& carriedText);

inline constexpr char kFilledByHeading[] = "Filled by";

struct SetupOptions {
  std::string poolName = "POOL";  // the base name of the pool's files
  std::string title;
  std::string date;
  // The six texts of the spreadsheet print: the line under its heading, the three place texts and
  // the two closing texts of its foot.
  std::string sheetSubtitle, placeText1, placeText2, placeText3, closingText1, closingText2;
  Colours colours{14, 1, 1};  // yellow on blue, blue border
};

struct SetupInput {
  std::string teamsLabel = "teams.csv";  // how messages name the file
  std::string teamsCsv;                  // the file's bytes
  std::string picksLabel = "picks.csv";
  std::string picksCsv;
  SetupOptions options;
};

// Something wrong (or worth a warning) in the input: the file or option, and the row and column
// (from 1; 0 when the problem has none).
struct SetupProblem {
  std::string where;
  int row = 0;
  int column = 0;
  std::string message;
  // "picks.csv, row 5, column G: ...".
  std::string Text() const;
};

// The bytes of the three files, in the record syntax of the pool's files.
struct PoolFileSet {
  std::string poolName;
  std::string transfer;
  std::string current;
  std::string dat;
  // The front end's NAME.TIE (pool/tiebreak_file.h) when the picks carry guesses; without
  // them a NAME.TIE left from a replaced pool goes, since its guesses belong to other picks.
  std::optional<std::string> tiebreak;
  // The front end's NAME.NAM (pool/given_names.h): the names as the spreadsheets gave them.
  std::string givenNames;
  // NAME.TIM (pool/kickoff_file.h) when the teams file gives kickoffs; without them one left from
  // a replaced pool goes.
  std::optional<std::string> kickoffs;
  // The line of the pool's journal that tells the set-up.
  JournalNote journal;
};

struct SetupPlan {
  std::vector<SetupProblem> problems;  // nothing may be written while any is here
  std::vector<SetupProblem> warnings;  // texts longer than the module's screens and reports show
  PoolFileSet files;
  int teamCount = 0;
  int participantCount = 0;
  // The picks file's optional last column "Tiebreaker": each participant's guess of the total
  // points of the week's last game, in participant order (nothing for a guess left blank); empty
  // when the file has no such column. The front end keeps them beside the pool
  // (pool/tiebreak_file.h), not in the module's files.
  std::vector<std::optional<int>> tiebreakers;
  // The teams file's kickoffs, game by game; empty when it has no Kickoff column.
  Kickoffs kickoffs;
  // The participants whose picks a rule filled, with the rule: "Carl Diaz (the favourites by the
  // odds)", from the picks file's column "Filled by".
  std::vector<std::string> filled;
};

// Validates everything and, when nothing is wrong, builds the files' bytes. Writes nothing.
SetupPlan PlanPool(const SetupInput& input);

// Writes the pool into the folder, holding the pool's lock. Refuses (returns the problems, writes
// nothing) when another program has the pool open, or when a file of this pool or a TRANSFER is
// already there and overwrite is not given. A store or a set-up that was cut short in the folder
// is completed or undone first. The new .DAT, .CUR, .NAM and TRANSFER, and when overwriting the
// removal of the old pool's results and standings (the new pool has no game played), are one
// step: after a crash at any moment the folder holds wholly the old pool or wholly the new one. A failing disk
// throws NumberedError.
std::vector<SetupProblem> WritePool(FileSystem& files, const PoolFileSet& set, bool overwrite);

}  // namespace scorvane::setup
