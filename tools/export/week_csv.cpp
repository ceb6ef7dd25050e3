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

std::string StandingsCsv(const Week& week) {
  std::vector<std::string> header = {
      "Place",          "Name",     "Points scored",    "Points lost", "Best possible",
      "Outcomes first", "Outcomes", "Chance first (%)", "Status",      "Week winner"};
  if (week.tiebreaker) header.emplace_back("Tiebreaker");
  std::string csv = CsvLine(header);
  for (const Place& place : week.places) {
    std::vector<std::string> row = {std::to_string(place.place),
                                    CsvText(ParticipantText(week, place.participant)),
                                    std::to_string(place.pointsScored),
                                    std::to_string(place.pointsLost),
                                    std::to_string(place.bestPossible),
                                    std::to_string(place.firstOutcomes),
                                    std::to_string(week.chances.outcomes),
                                    ShareOfFirst(week, place),
                                    place.clinched ? "clinched"
                                    : place.out    ? "out"
                                                   : "",
                                    IsWinner(week, place.participant) ? "yes" : ""};
    if (week.tiebreaker) {
      row.push_back(
          std::to_string(week.tiebreaker->guesses[static_cast<size_t>(place.participant - 1)]));
    }
    csv += CsvLine(row);
  }
  return csv;
}

std::string PicksCsv(const Week& week) {
  std::string csv = CsvLine({"Name", "Game", "Team", "Confidence", "Outcome"});
  for (int p = 1; p <= week.pool.participantCount; ++p) {
    for (int game = 1; game <= week.gameCount; ++game) {
      const Pick& pick = week.picks[static_cast<size_t>(p - 1)][static_cast<size_t>(game - 1)];
      csv += CsvLine({CsvText(ParticipantText(week, p)), std::to_string(game),
                      CsvText(pick.team ? TeamText(week, pick.team) : ""),
                      pick.team ? std::to_string(pick.confidence) : "", OutcomeWord(pick.outcome)});
    }
  }
  return csv;
}

std::string ResultsCsv(const Week& week) {
  std::string csv = CsvLine({"Result", "Game", "First team", "Outcome", "Second team"});
  for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
    const ResultEntry& entry = week.pool.results[static_cast<size_t>(k)];
    csv += CsvLine({std::to_string(k), std::to_string((entry.winningTeam + 1) / 2),
                    CsvText(TeamText(week, entry.winningTeam)),
                    entry.resultKind == kResultTied ? "Tied with" : "Defeated",
                    CsvText(TeamText(week, entry.losingTeam))});
  }
  return csv;
}

}  // namespace scorvane::exporting
