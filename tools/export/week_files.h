#pragma once

#include <string>

#include "common/csv_writer.h"
#include "export/week.h"

namespace scorvane::exporting {

// What a week's export consists of: NAME.html, and three spreadsheet files (common/csv_writer.h).
std::string WeekPage(const Week& week);
// Place, name, the three totals, the outcomes in which the participant finishes first, the share
// of all outcomes, clinched or out, the week's winner, and the tiebreaker guess when there is one.
std::string StandingsCsv(const Week& week, const common::CsvStyle& style = {});
// One row per participant and game: the team picked, its confidence and the pick's outcome.
std::string PicksCsv(const Week& week, const common::CsvStyle& style = {});
// One row per stored result, in the order stored.
std::string ResultsCsv(const Week& week, const common::CsvStyle& style = {});

// The words the page and the spreadsheet files use for an outcome: "won", "lost", "lost in a tie",
// "open", "no pick".
const char* OutcomeWord(PickOutcome outcome);

// Participant p's name (from 1) and team t's names as UTF-8.
std::string ParticipantText(const Week& week, int participant);
std::string TeamText(const Week& week, int team);
std::string TeamShortText(const Week& week, int team);

}  // namespace scorvane::exporting
