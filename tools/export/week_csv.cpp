/*
 * Writes a loaded week as three CSV texts (standings, picks, results) and supplies the wording for
 * statuses, guesses, teams and pick outcomes. Each builder walks data already worked out in the
 * Week, changes nothing in it and returns the writer's bytes. For the standings, one set of column
 * flags is worked out first and then steers both the header and every row, so the two stay
 * aligned. What the week still hides is either left blank or left out here.
 */
#include <cstdlib>

#include "common/csv_writer.h"
#include "export/page_parts.h"
#include "export/web_text.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {

// A clinched first place reads "won" only once every game is played. Open and not shown places
// both give an empty word.
const char* StatusWord(const Week& week, const Place& place) {
  switch (place.first) {
    case FirstPlace::kClinched:
      return week.finished() ? "won" : "clinched";
    case FirstPlace::kShared:
      return "shared first";
    case FirstPlace::kAwaitingTotal:
      return "tiebreaker to come";
    case FirstPlace::kOut:
      return "out";
    case FirstPlace::kOpen:
    case FirstPlace::kNotShown:
      break;
  }
  return "";
}

}  // namespace

// The share of outcomes, from 0 to 1, that put the participant first: 3 of 8 gives 0.375. A shared
// win counts as a full 1, not a part of it. Places still open or awaiting the total take the
// division.
double FirstShare(const Week& week, const Place& place) {
  switch (place.first) {
    case FirstPlace::kOut:
      return 0;
    case FirstPlace::kClinched:
    case FirstPlace::kShared:
      return 1;
    case FirstPlace::kNotShown:
      return 0;
    default:
      return static_cast<double>(place.firstOutcomes) / static_cast<double>(week.chances.outcomes);
  }
}

// With a total of 41, a guess of 44 reads "3 over" under kNotOver and "3 off" under another rule;
// 38 reads "3 off" under both. When a guess is given, the week must have a tiebreaker, since it is
// read unchecked.
std::string OffByText(const Week& week, std::optional<int> guess) {
  if (!guess) return "\u2013";
  const int total = week.tiebreaker->actualTotal.value_or(*guess);
  if (*guess == total) return "exact";
  if (week.tiebreakRule == TiebreakRule::kNotOver && *guess > total) {
    return std::to_string(*guess - total) + " over";
  }
  return std::to_string(std::abs(*guess - total)) + " off";
}

std::string GuessText(std::optional<int> guess) {
  return guess ? std::to_string(*guess) : "\u2013";
}

const OutcomeLook& LookOf(PickOutcome outcome) {
  // In the order of PickOutcome.
  static constexpr OutcomeLook kLooks[] = {
      {"won", "won", "\u2713"},       // check mark
      {"lost", "lost", "\u2717"},     // ballot x
      {"lost in a tie", "tie", "="},  // equals sign
      {"open", "open", "\u2026"},     // ellipsis: still to be played
      {"no pick", "nopick", ""},     {"hidden until its kickoff", "unseen", "\u2022"},  // bullet
  };
  // The enum's value is the index, so a new or moved PickOutcome needs the same change in the
  // table.
  return kLooks[static_cast<size_t>(outcome)];
}

std::string ParticipantText(const Week& week, int participant) {
  return week.names.Participant(participant);
}

// Numbers outside 1 to teamCount take the pool's own team name, which is in code page 437 and has
// to be converted.
std::string TeamText(const Week& week, int team) {
  return team >= 1 && team <= week.pool.teamCount ? week.names.Team(team)
                                                  : Utf8FromPoolText(TeamName(week.pool, team));
}

// Unlike TeamText, this has no fallback: a team outside the pool gives an empty text.
std::string TeamShortText(const Week& week, int team) {
  return team >= 1 && team <= week.pool.teamCount ? week.names.ShortName(team) : std::string();
}

namespace {

// The standings file's optional columns, as far as the week has gone.
struct StandingsColumns {
  bool guesses = false;  // the tiebreaker's guesses, once the last game locks
  bool total = false;    // how far each guess is off, once the total is recorded
  bool prizes = false;   // once the week is decided
};

StandingsColumns ColumnsOf(const Week& week) {
  StandingsColumns columns;
  columns.guesses = week.tiebreaker.has_value() && !week.guessesHidden();
  // Requiring guesses here also guarantees that the tiebreaker exists before its total is looked
  // at.
  columns.total = columns.guesses && week.tiebreaker->actualTotal.has_value();
  columns.prizes = week.prizes.has_value() && week.decided();
  return columns;
}

// The order must match the cells StandingsCsv writes: 14 fixed columns, then the optional ones.
// The total brings two columns, the others one each.
std::vector<std::string> StandingsHeader(const Week& week, const StandingsColumns& columns) {
  std::vector<std::string> header = {"Place",         "Shared place",     "Name",
                                     "Points scored", "Behind leader",    "Points lost",
                                     "Best possible", "Correct picks",    "Outcomes first",
                                     "Outcomes",      "Chance first (%)", "Status",
                                     "Week winner",   "Module place"};
  if (columns.guesses) header.emplace_back("Tiebreaker guess");
  if (columns.total) {
    header.emplace_back("Off by");
    header.emplace_back("Over the total");
  }
  if (columns.prizes) header.push_back("Prize (" + week.prizes->style.sign + ")");
  return header;
}

void ChanceCells(common::CsvWriter& csv, const Week& week, const Place& place) {
  // Four blanks stand in for the four chance columns, so that the later cells keep their places.
  if (week.chancesShownFrom) {
    // Not shown yet: they would tell picks still hidden.
    csv.Text("").Text("").Text("").Text("");
    return;
  }
  csv.Number(place.firstOutcomes)
      .Number(week.chances.outcomes)
      .Number(Percent(FirstShare(week, place)))
      .Text(StatusWord(week, place));
}

// A guess left blank leaves its cells blank.
void GuessCells(common::CsvWriter& csv, const Week& week, const StandingsColumns& columns,
                int participant) {
  // Participants count from 1, the guesses from 0. The tiebreaker is read unchecked, so this may
  // run only when columns.guesses is set.
  const std::optional<int> guess = week.tiebreaker->guesses[static_cast<size_t>(participant - 1)];
  if (guess) {
    csv.Number(*guess);
  } else {
    csv.Text("");
  }
  // With a total of 41, a guess of 44 gives 3 and "yes", and 38 gives 3 and a blank.
  if (columns.total && guess) {
    const int actual = *week.tiebreaker->actualTotal;
    // Under the rule that a guess may not go over, the distance alone does not order them.
    csv.Number(std::abs(*guess - actual)).Text(*guess > actual ? "yes" : "");
  } else if (columns.total) {
    csv.Text("").Text("");
  }
}

}  // namespace

std::string StandingsCsv(const Week& week, const common::CsvStyle& style) {
  // Worked out once for the whole file, so that no row can differ from the header in its number of
  // columns.
  const StandingsColumns columns = ColumnsOf(week);
  common::CsvWriter csv(style);
  csv.TextRow(StandingsHeader(week, columns));
  for (const Place& place : week.places) {
    const int p = place.participant;
    csv.Number(place.place)
        .Text(place.shared ? "yes" : "")
        .Text(ParticipantText(week, p))
        .Number(place.pointsScored)
        .Number(place.behindLeader)
        .Number(place.pointsLost)
        .Number(place.bestPossible)
        .Number(place.correctPicks);
    ChanceCells(csv, week, place);
    // The winner's cell stays blank until the week is decided, even for those level at the top who
    // await the total.
    csv.Text(week.decided() && week.winners.Has(p) ? "yes" : "").Number(place.moduleRank);
    if (columns.guesses) GuessCells(csv, week, columns, p);
    if (columns.prizes) csv.Number(MoneyNumber(place.prizeCents));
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
      // A hidden pick gets no row at all, whereas a game without a pick keeps its row with blank
      // team and confidence.
      if (pick.outcome == PickOutcome::kHidden) continue;
      csv.Text(ParticipantText(week, p)).Number(game);
      if (pick.team != 0) {
        csv.Text(TeamText(week, pick.team)).Number(pick.confidence);
      } else {
        csv.Text("").Text("");
      }
      csv.Text(LookOf(pick.outcome).word).EndRow();
    }
  }
  return csv.bytes();
}

std::string ResultsCsv(const Week& week, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  csv.TextRow({"Result", "Game", "First team", "Outcome", "Second team"});
  // Results are stored from index 1, and k is the order in which they were stored, which need not
  // be the order of the games.
  for (int k = 1; k <= week.pool.gamesPlayed; ++k) {
    const ResultEntry& entry = week.pool.results[static_cast<size_t>(k)];
    csv.Number(k)
        .Number(GameOfTeam(entry.winningTeam))
        .Text(TeamText(week, entry.winningTeam))
        .Text(entry.resultKind == kResultTied ? "tied with" : "beat")
        .Text(TeamText(week, entry.losingTeam))
        .EndRow();
  }
  return csv.bytes();
}

}  // namespace scorvane::exporting
