#pragma once

#include <string>

#include "common/csv_writer.h"
#include "export/week.h"

namespace scorvane::exporting {

// What a week's export consists of: NAME.html, and three spreadsheet files (common/csv_writer.h).
std::string WeekPage(const Week& week);
// The standings in the page's order: place (and whether shared), name, the totals, points behind
// the leader, the outcomes in which the participant finishes first and their share, how they stand
// as to first place, the week's winner, the place in the module's order; the tiebreaker guess and
// its distance (and whether it went over the total) when there is one, and the prize once the
// week is decided.
std::string StandingsCsv(const Week& week, const common::CsvStyle& style = {});
// One row per participant and game: the team picked, its confidence and the pick's outcome.
std::string PicksCsv(const Week& week, const common::CsvStyle& style = {});
// One row per stored result, in the order stored.
std::string ResultsCsv(const Week& week, const common::CsvStyle& style = {});

// How a pick's outcome is told: in words on the page and in the spreadsheet files ("won", "lost",
// "lost in a tie", "open", "no pick"), by the page's colour (its class) and by a sign beside the
// colour, for monochrome prints and colour-blind readers.
struct OutcomeLook {
  const char* word;
  const char* pageClass;
  const char* sign;
};
const OutcomeLook& LookOf(PickOutcome outcome);

// The share of the outcomes of the games left in which the participant has the most points.
double FirstShare(const Week& week, const Place& place);

// How far a guess is from the recorded total: "exact", "3 off", or under the rule that a guess may
// not go over, "3 over" for a guess above it; a dash for a guess left blank.
std::string OffByText(const Week& week, std::optional<int> guess);
// The guess, or a dash when left blank.
std::string GuessText(std::optional<int> guess);

// Who won which prize of a decided week, as HTML: "$120 to Ann, $30 each to Bob and Cy"; the
// names in bold when asked.
std::string PrizeWinners(const Week& week, bool strong);

// Participant p's name (from 1) and team t's names as UTF-8.
std::string ParticipantText(const Week& week, int participant);
std::string TeamText(const Week& week, int team);
std::string TeamShortText(const Week& week, int team);

}  // namespace scorvane::exporting
