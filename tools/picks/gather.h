#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picks/received.h"
#include "picks/week.h"

namespace scorvane::picks {

// What becomes of picks saved after the deadline. Refused unless the operator says otherwise: a
// deadline is the pool's rule, and picks made once the games have begun could be made knowing
// how they go.
enum class LatePicks { kRefuse, kKeep };

// What a participant who sent no picks gets in the picks file.
enum class MissingRule {
  kLeaveOut,    // no row: they are not in the week's pool
  kFavourites,  // each game's favourite by the odds, the most points on the likeliest
  kFirstTeams,  // each game's first team, the points in game order as an untouched form has them
};

// The words a rule is given and told by: "leave-out", "favourites", "first-teams".
std::string RuleName(MissingRule rule);
// What a filled row's "Filled by" cell says, and create shows.
std::string RuleDescription(MissingRule rule);

struct GatherRules {
  std::optional<std::int64_t> deadline;  // seconds since 1970 UTC
  LatePicks late = LatePicks::kRefuse;
  // The moment of gathering: a time saved later than this (beyond a clock's few minutes wrong)
  // is refused.
  std::int64_t now = 0;
  MissingRule missing = MissingRule::kLeaveOut;
  // With kFavourites: per game (from game 1), the chance that its first team wins.
  std::vector<double> firstTeamChance;
};

// A participant's picks typed by the operator (from a paper sheet), read by ReadTypedRows.
struct TypedRow {
  std::string where;                 // "typed.csv, row 3"
  std::string name;                  // as the pool will hold it
  std::vector<SubmittedPick> picks;  // in game order
  std::optional<int> tiebreaker;
};

// The rows of a file in the picks file's own columns (a header row, then per participant the name,
// a team and the points per game, the tiebreaker last when the week asks for one), checked as
// create checks a picks file. Refuses (a Listing of every problem, with its row and column).
std::vector<TypedRow> ReadTypedRows(const Week& week, const NamedText& typed);

// What gathering found.
struct Gathered {
  // The picks file that create reads: a header row, then each participant with picks, in the
  // week's order (rows typed for a name the week does not have after them): the name, then per
  // game the number of the team picked and its points, the tiebreaker when the week asks for one
  // and, when a rule filled a row, the column "Filled by" naming the rule.
  //   Participant,Game 1,Points 1,Game 2,Points 2,Tiebreaker,Filled by
  //   Ann Tremaine,1,2,4,1,41,
  //   Carl Diaz,2,2,3,1,,the favourites by the odds
  // A team is written "#3" when a team's name or short name holds digits, so that create never
  // takes the number for a name.
  std::string picksCsv;
  int rows = 0;
  std::vector<std::string> sent;        // "Ann Tremaine (saved 2025-09-07 18:22:05 UTC, ann.eml)"
  std::vector<std::string> notes;       // which of several picks count, typed rows, late picks kept
  std::vector<std::string> refused;     // "forged.txt: the token ..."
  std::vector<std::string> passedOver;  // mails of a mailbox that hold no picks
  std::vector<std::string> missing;     // who has sent no picks
  std::vector<std::string> filled;      // "Carl Diaz: the favourites by the odds"
};

// Checks each block received against the week's tokens, its id, its games and the rules' times,
// keeps each participant's latest picks (by the time saved; of two saved at once, the one given
// later), a typed row over any mailed picks, and fills those without picks by the rule.
Gathered GatherPicks(const Week& week, const std::vector<Received>& received,
                     const std::vector<TypedRow>& typed, const GatherRules& rules);

// The rows of a picks file (`existing`) that are not rows of what gather last wrote (`written`),
// as "row 5 (Carl Diaz)": rows someone else put there, which a new picks file would lose. Rows
// are compared by their cells, so that a file saved again by a spreadsheet still compares.
std::vector<std::string> RowsNotWritten(const std::string& existing, const std::string& written);

// A deadline as the operator gives it: "2025-09-07 13:00" (the machine's time zone), with
// seconds, "T" between the date and the time, and a zone ("Z", "UTC", "-04:00", "+0200") all
// optional. In seconds since 1970 UTC; nothing for a text that is none of these.
std::optional<std::int64_t> DeadlineTime(std::string_view text);

// "2025-09-07 18:22:05 UTC".
std::string ShownTime(std::int64_t seconds);

}  // namespace scorvane::picks
