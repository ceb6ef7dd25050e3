#include "common/csv_writer.h"
#include "export/page_parts.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

std::string ShareOfFirst(const Week& week, const Place& place) {
  return Percent(static_cast<double>(place.firstOutcomes) /
                 static_cast<double>(week.chances.outcomes));
}

bool IsWinner(const Week& week, int participant) {
  for (int p : week.winners.participants) {
    if (p == participant) return true;
  }
  return false;
}

}  // namespace

const char* OutcomeWord(PickOutcome outcome) {
  switch (outcome) {
    case PickOutcome::kWon:
      return "won";
    case PickOutcome::kLost:
      return "lost";
    case PickOutcome::kLostInTie:
      return "lost in a tie";
    case PickOutcome::kOpen:
      return "open";
    case PickOutcome::kNoPick:
      break;
  }
  return "no pick";
}

std::string ParticipantText(const Week& week, int participant) {
  return Utf8FromPoolText(week.pool.participantName[static_cast<size_t>(participant)]);
}

std::string TeamText(const Week& week, int team) {
  return Utf8FromPoolText(TeamName(week.pool, team));
}

std::string TeamShortText(const Week& week, int team) {
  return team >= 1 && team <= week.pool.teamCount
             ? Utf8FromPoolText(week.pool.teamShortName[static_cast<size_t>(team)])
             : std::string();
}

std::string StandingsCsv(const Week& week, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  std::vector<std::string> header = {
      "Place",          "Name",     "Points scored",    "Points lost", "Best possible",
      "Outcomes first", "Outcomes", "Chance first (%)", "Status",      "Week winner"};
  if (week.tiebreaker) header.emplace_back("Tiebreaker");
  csv.TextRow(header);
  for (const Place& place : week.places) {
    csv.Number(place.place)
        .Text(ParticipantText(week, place.participant))
        .Number(place.pointsScored)
        .Number(place.pointsLost)
        .Number(place.bestPossible)
        .Number(place.firstOutcomes)
        .Number(week.chances.outcomes)
        .Number(ShareOfFirst(week, place))
        .Text(place.clinched ? "clinched"
              : place.out    ? "out"
                             : "")
        .Text(IsWinner(week, place.participant) ? "yes" : "");
    if (week.tiebreaker) {
      csv.Number(week.tiebreaker->guesses[static_cast<size_t>(place.participant - 1)]);
    }
    csv.EndRow();
  }
  return csv.bytes();
}

std::string PicksCsv(const Week& week, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  csv.TextRow({"Name", "Game", "Team", "Confidence", "Outcome"});
  for (int p = 1; p <= week.pool.participantCount; ++p) {
    for (int game = 1; game <= week.gameCount; ++game) {
      const Pick& pick = week.picks[static_cast<size_t>(p - 1)][static_cast<size_t>(game - 1)];
      csv.Text(ParticipantText(week, p)).Number(game);
      if (pick.team != 0) {
        csv.Text(TeamText(week, pick.team)).Number(pick.confidence);
      } else {
        csv.Text("").Text("");
      }
      csv.Text(OutcomeWord(pick.outcome)).EndRow();
    }
  }
  return csv.bytes();
}

std::string ResultsCsv(const Week& week, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  csv.TextRow({"Result", "Game", "First team", "Outcome", "Second team"});
  for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
    const ResultEntry& entry = week.pool.results[static_cast<size_t>(k)];
    csv.Number(k)
        .Number((entry.winningTeam + 1) / 2)
        .Text(TeamText(week, entry.winningTeam))
        .Text(entry.resultKind == kResultTied ? "Tied with" : "Defeated")
        .Text(TeamText(week, entry.losingTeam))
        .EndRow();
  }
  return csv.bytes();
}

}  // namespace scorvane::exporting
