// The picks file: a header row, then per participant the name, a team and a confidence value per
// game, and optionally a last column "Tiebreaker".
#include <algorithm>

#include "base/cp437.h"
#include "common/csv_reader.h"
#include "common/pool_text.h"
#include "common/team_named.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/tiebreak_file.h"
#include "setup/planner.h"

namespace scorvane::setup {

namespace {

using common::CharacterCount;
using common::CsvRow;
using common::EditDistanceIgnoringCase;
using common::Listed;
using common::QuotedInput;
using common::SameIgnoringCase;
using common::ShownInput;
using common::TrimmedCell;

}  // namespace

// Needs teams_ filled first, because the number of games decides what each column means. With 4
// teams there are 2 games, the last game column is 1 + 2 * 2 = 5, and a tiebreaker can stand only
// in column 6.
void Planner::ReadPicks() {
  const std::string& file = input_.picksLabel;
  std::optional<std::vector<CsvRow>> parsed = Rows(file, input_.picksCsv);
  if (!parsed) return;
  const std::vector<CsvRow>& rows = *parsed;
  int games = GameCount(static_cast<int>(teams_.size()));
  int lastGameColumn = 1 + 2 * games;
  // Column 3 holds the first game's confidence value, so a whole number there shows a
  // participant's row where the header belongs. Reading on would drop that participant without a
  // word, as the loop below starts at the second row.
  if (!rows.empty() && WholeNumber(TrimmedCell(rows[0], 3))) {
    Problem(file, 1, 0,
            "the first row must be a header naming the columns; this one looks like a "
            "participant's picks");
    return;
  }
  hasTiebreaker_ =
      !rows.empty() && SameIgnoringCase(TrimmedCell(rows[0], lastGameColumn + 1), "Tiebreaker");
  // A picks file gathered with a rule for those who sent none says which rows the rule filled.
  const int afterPicks = lastGameColumn + (hasTiebreaker_ ? 2 : 1);
  // With 2 games this column is 7 after a tiebreaker and 6 without one. When the heading is not
  // there filledByColumn_ is not set, and ReadParticipant takes 0 to mean that there is no such
  // column.
  if (!rows.empty() && SameIgnoringCase(TrimmedCell(rows[0], afterPicks), kFilledByHeading)) {
    filledByColumn_ = afterPicks;
  }
  std::map<std::string, int> rowOfParticipant;  // by the name in lower case
  for (size_t i = 1; i < rows.size(); ++i) {
    const CsvRow& row = rows[i];
    if (common::IsBlankRow(row)) continue;
    // Tested before a participant is added, so a file with exactly kMaxParticipants passes, and
    // blank rows after the last one do no harm.
    if (participants_.size() == kMaxParticipants) {
      Problem(file, row.number, 0,
              "more than " + std::to_string(kMaxParticipants) +
                  " participants; a pool holds at most " + std::to_string(kMaxParticipants));
      return;
    }
    // The participant is added only after ReadParticipant returns, so the name checks in there
    // compare it with earlier rows and not with itself.
    participants_.push_back(
        ReadParticipant({file, rows[0], row, games, lastGameColumn}, rowOfParticipant));
  }
  // ReadParticipant only counted these values. Telling them here gives one problem per column, at
  // its heading, rather than one for each row.
  for (auto [column, filled] : valuesInHeadedExtraColumn_) {
    const std::string heading = TrimmedCell(rows[0], column);
    const std::string values = "the column " + QuotedInput(heading) + " holds values in " +
                               std::to_string(filled) + (filled == 1 ? " row" : " rows");
    // A column in this place can be counted only when its heading was not taken as the tiebreaker,
    // so the likely cause is another wording of that heading and the message says which one is
    // read.
    if (column == lastGameColumn + 1) {
      Problem(file, 1, column,
              values +
                  ", but only a column headed \"Tiebreaker\" is read after the last game "
                  "(each participant's guess of its total points); rename it, or remove it");
    } else {
      Problem(file, 1, column,
              values + ", but no column after the " +
                  (hasTiebreaker_ ? std::string("tiebreaker") : "last game") +
                  " is read; remove it");
    }
  }
  if (participants_.empty()) {
    Problem(file, 0, 0, "the file names no participants (one row each, under a header row)");
  }
}

// Returns a participant even when cells were refused. The problems gather in the plan meanwhile,
// so one run can tell the user about all rows instead of stopping at the first bad one.
Planner::Participant Planner::ReadParticipant(const PicksRow& at,
                                              std::map<std::string, int>& rowOfParticipant) {
  Participant participant;
  ReadParticipantName(at, participant, rowOfParticipant);
  ReadGamePicks(at, participant);
  if (hasTiebreaker_) ReadTiebreaker(at, participant);
  // The first column that nothing reads: for 2 games it is 6, with a tiebreaker 7, and with the
  // filled-by column as well 8.
  int firstUnused = at.lastGameColumn + (hasTiebreaker_ ? 2 : 1);
  if (filledByColumn_ != 0) participant.filledBy = TrimmedCell(at.row, filledByColumn_);
  if (filledByColumn_ != 0) ++firstUnused;
  for (int column = firstUnused; column <= static_cast<int>(at.row.cells.size()); ++column) {
    if (TrimmedCell(at.row, column).empty()) continue;
    if (!TrimmedCell(at.header, column).empty()) {
      ++valuesInHeadedExtraColumn_[column];
      continue;
    }
    Problem(at.file, at.row.number, column,
            "more columns than the " + std::to_string(at.games) +
                " games need (the name, then a team and a confidence value per game, and "
                "optionally a last column \"Tiebreaker\")");
    // One problem is enough for a row that runs on past its headings; further cells in it would
    // only repeat the message.
    break;
  }
  return participant;
}

void Planner::ReadParticipantName(const PicksRow& at, Participant& participant,
                                  std::map<std::string, int>& rowOfParticipant) {
  const int row = at.row.number;
  std::string name = TrimmedCell(at.row, 1);
  if (name.empty()) Problem(at.file, row, 1, "the participant has no name");
  // Set before the return for an empty name, so that later messages can still point to this row.
  participant.row = row;
  participant.name = name;
  participant.nameBytes = NameText(at.file, row, 1, name, common::kModuleParticipantNameWidth);
  if (name.empty()) return;
  // The map keeps the first row of a name: with Ann in rows 2, 4 and 5, both later rows are told
  // about row 2. Names that are equal as given bring only a warning, and the return keeps the loop
  // below from reporting the same pair again as a problem.
  auto [earlier, isNew] = rowOfParticipant.emplace(common::LowerCase(name), row);
  if (!isNew) {
    Warning(at.file, row, 1,
            QuotedInput(name) + " is also the name of the participant in row " +
                std::to_string(earlier->second) +
                "; the standings and reports will not tell the two apart");
    return;
  }
  // Two names that the module's spelling makes one: its screens and printouts, and the weeks of a
  // season matched by them, could not tell the two apart.
  for (const Participant& other : participants_) {
    // Participants without stored bytes are passed over, or two names that both came out empty
    // would count as alike.
    if (!other.nameBytes.empty() && SameIgnoringCase(other.nameBytes, participant.nameBytes)) {
      Problem(at.file, row, 1,
              QuotedInput(name) + " and the participant in row " + std::to_string(other.row) +
                  ", " + QuotedInput(other.name) + ", are both " +
                  QuotedInput(Cp437TextToUtf8(participant.nameBytes)) +
                  " in the module's screens and printouts; make the names differ within their "
                  "first " +
                  std::to_string(common::kModuleParticipantNameWidth) + " characters");
    }
  }
}

// Per game the team and the confidence value; each value 1 to the number of games used once.
void Planner::ReadGamePicks(const PicksRow& at, Participant& participant) {
  const int row = at.row.number;
  // Holds the column where each valid value was first used, for the message about a second use.
  std::map<int, int> columnOfConfidence;
  std::vector<size_t> doubledProblems;  // indices in plan_.problems
  for (int game = 1; game <= at.games; ++game) {
    // Column 1 is the name, so game 3 has its team in column 6 and its confidence value in column
    // 7.
    int teamColumn = 2 * game;
    int confidenceColumn = teamColumn + 1;
    int team = PickedTeam(at.file, row, teamColumn, game, TrimmedCell(at.row, teamColumn));
    int confidence = 0;
    std::string value = TrimmedCell(at.row, confidenceColumn);
    std::string gameText = " for game " + std::to_string(game);
    if (value.empty()) {
      Problem(at.file, row, confidenceColumn, "no confidence value" + gameText);
    } else if (std::optional<int> number = WholeNumber(value);
               !number || *number < 1 || *number > at.games) {
      Problem(at.file, row, confidenceColumn,
              "the confidence value " + QuotedInput(value) + gameText + " is not a whole number " +
                  "from 1 to " + std::to_string(at.games));
    } else {
      confidence = *number;
      auto [earlier, isNew] = columnOfConfidence.emplace(confidence, confidenceColumn);
      if (!isNew) {
        // Taken before Problem is called, while the size is still the index that the new problem
        // will get. The other way round the note below would go to the wrong entry.
        doubledProblems.push_back(plan_.problems.size());
        Problem(at.file, row, confidenceColumn,
                "the confidence value " + value + " is used twice (also in column " +
                    common::ColumnLetters(earlier->second) + "); each of 1 to " +
                    std::to_string(at.games) + " is used once");
      }
    }
    // Added for every game, with 0 for a team or a value that was refused, so the pick of game g
    // stays at index g - 1.
    participant.picks.emplace_back(team, confidence);
  }
  if (doubledProblems.empty()) return;
  // A value used twice leaves another unused: the message says which.
  std::vector<int> unused;
  // With three games and the values 2, 2 and 3, the problem about the second 2 ends in "; 1 is not
  // used". Missing and refused values are not in the map, so the numbers they should have used are
  // listed too.
  for (int value = 1; value <= at.games; ++value) {
    if (columnOfConfidence.count(value) == 0) unused.push_back(value);
  }
  if (unused.empty()) return;
  std::string note =
      "; " + Listed(unused) + (unused.size() == 1 ? " is not used" : " are not used");
  for (size_t index : doubledProblems) plan_.problems[index].message += note;
}

void Planner::ReadTiebreaker(const PicksRow& at, Participant& participant) {
  const int column = at.lastGameColumn + 1;
  std::string value = TrimmedCell(at.row, column);
  // Left blank: the participant cannot win on the tiebreaker.
  if (value.empty()) return;
  std::optional<int> number = WholeNumber(value);
  // Unlike a confidence value, a guess of 0 is accepted.
  if (!number || *number > kMaxTiebreakTotal) {
    Problem(at.file, at.row.number, column,
            "the tiebreaker " + QuotedInput(value) + " is not a whole number from 0 to " +
                std::to_string(kMaxTiebreakTotal));
  } else {
    participant.tiebreaker = *number;
  }
}

// Returns the number of the picked team, or 0 once a problem has been reported. The names as given
// are tried first, then the pool's own lookup; what follows only finds the most helpful message
// for a cell that matched neither team.
int Planner::PickedTeam(const std::string& file, int row, int column, int game,
                        const std::string& cell) {
  // Teams are numbered from 1 but stored from 0: game 2 has teams 3 and 4, at indexes 2 and 3.
  int first = FirstTeamOf(game);
  const Team& a = teams_[static_cast<size_t>(first - 1)];
  const Team& b = teams_[static_cast<size_t>(first)];
  // The teams file's names as read, which a refused teams file may have of any length.
  std::string gameText = "game " + std::to_string(game) + " (team " + std::to_string(first) + " " +
                         ShownInput(a.name) + " v team " + std::to_string(first + 1) + " " +
                         ShownInput(b.name) + ")";
  if (cell.empty()) {
    Problem(file, row, column, "no pick for " + gameText);
    return 0;
  }
  // A team named as given where the module spells it otherwise ("Jacksonville Jaguars", which the
  // module holds as "Jacksonville Ja").
  for (const Team* team : {&a, &b}) {
    // Matches here only when the stored spelling differs from the given one; names that are stored
    // unchanged are left to TeamNamed.
    const bool asGiven =
        SameIgnoringCase(cell, team->name) && team->name != Cp437TextToUtf8(team->nameBytes);
    const bool shortAsGiven = SameIgnoringCase(cell, team->shortName) &&
                              team->shortName != Cp437TextToUtf8(team->shortNameBytes);
    if (asGiven || shortAsGiven) return team == &a ? first : first + 1;
  }
  common::TeamLookup found = common::TeamNamed(*pool_, cell, game);
  if (found.team != 0) return found.team;
  if (found.ambiguous) {
    Problem(file, row, column, common::AmbiguityText(*pool_, cell, found));
    return 0;
  }
  // A cell that is a number, such as 3 in game 1, gets no suggestion of a name.
  if (found.number) {
    Problem(file, row, column, "team " + ShownInput(cell) + " is not in " + gameText);
    return 0;
  }
  // The name is a real team's, but of another game. The team's full name is added in brackets when
  // the cell does not already give it, as with a short name.
  if (!found.elsewhere.empty()) {
    int t = found.elsewhere.front();
    const Team& other = teams_[static_cast<size_t>(t - 1)];
    std::string named =
        SameIgnoringCase(cell, other.name) ? "" : " (" + ShownInput(other.name) + ")";
    Problem(file, row, column,
            QuotedInput(cell) + " is team " + std::to_string(t) + named + ", of game " +
                std::to_string(GameOfTeam(t)) + ", not a team of " + gameText);
    return 0;
  }
  // A misspelt team: the closer of the two, when one is closer.
  const std::vector<int> nearest = common::NearestTeams(*pool_, cell, game);
  std::string suggestion;
  if (!nearest.empty()) {
    suggestion = "; did you mean " + ShownInput(nearest.front() == first ? a.name : b.name) + "?";
  }
  Problem(file, row, column, QuotedInput(cell) + " is not a team of " + gameText + suggestion);
  return 0;
}

}  // namespace scorvane::setup
