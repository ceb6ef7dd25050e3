// The teams file: a header row, then per team its name and short name, and optionally its game's
// kickoff in a column headed "Kickoff"; two consecutive teams make one game.
#include <optional>

#include "base/cp437.h"
#include "common/csv_reader.h"
#include "common/pool_text.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/pool_data.h"
#include "setup/planner.h"

namespace scorvane::setup {

using common::CharacterCount;
using common::CsvRow;
using common::SameIgnoringCase;
using common::TrimmedCell;

namespace {

// The column headed "Kickoff" after the names, or 0.
int KickoffColumn(const std::vector<CsvRow>& rows) {
  int kickoffColumn = 0;
  // Starts after the name and the short name. If two columns carry the heading the last one is
  // taken, and ReadTeam then reports values in the earlier one. Without rows the loop does not run
  // and the result is 0.
  for (int column = 3; !rows.empty() && column <= static_cast<int>(rows[0].cells.size());
       ++column) {
    if (SameIgnoringCase(TrimmedCell(rows[0], column), "Kickoff")) kickoffColumn = column;
  }
  return kickoffColumn;
}

}  // namespace

// Fills pool_ only at the end, once the file has brought no problem. On failure teams_ still keeps
// the rows read so far, so its size and contents say nothing about success; only the return value
// does.
bool Planner::ReadTeams() {
  const std::string& file = input_.teamsLabel;
  std::optional<std::vector<CsvRow>> parsed = Rows(file, input_.teamsCsv);
  if (!parsed) return false;
  const std::vector<CsvRow>& rows = *parsed;
  // Problems are counted from here, so that only those this file adds to the shared list decide
  // the result. Warnings do not count.
  size_t problemsBefore = plan_.problems.size();
  // The kickoff is a column of its own after the names, found by its heading.
  const int kickoffColumn = KickoffColumn(rows);
  for (size_t i = 1; i < rows.size(); ++i) {
    const CsvRow& row = rows[i];
    if (common::IsBlankRow(row)) continue;
    if (teams_.size() == kMaxTeams) {
      Problem(file, row.number, 0,
              "more than " + std::to_string(kMaxTeams) + " teams; a pool holds at most " +
                  std::to_string(kMaxTeams));
      return false;
    }
    // ReadTeam compares the new team with those in teams_, so the team must not be added before it
    // returns.
    teams_.push_back(ReadTeam(file, row, kickoffColumn));
  }
  // Without whole pairs there are no games to look up kickoffs for, so this comes first.
  if (!TeamsPairIntoGames(file)) return false;
  if (kickoffColumn > 0) ReadKickoffs(file, kickoffColumn);
  if (plan_.problems.size() != problemsBefore) return false;
  pool_->teamCount = static_cast<std::int16_t>(teams_.size());
  // The pool's arrays count teams from 1 and teams_ counts from 0: team 3 comes from teams_[2].
  for (size_t t = 1; t <= teams_.size(); ++t) {
    pool_->teamName[t] = teams_[t - 1].nameBytes;
    pool_->teamShortName[t] = teams_[t - 1].shortNameBytes;
  }
  return true;
}

// A row with a missing name is reported but still returned. Dropping it would shift every later
// team by one and pair the wrong opponents.
Planner::Team Planner::ReadTeam(const std::string& file, const CsvRow& row, int kickoffColumn) {
  Team team;
  team.row = row.number;
  team.name = TrimmedCell(row, 1);
  team.shortName = TrimmedCell(row, 2);
  if (team.name.empty()) Problem(file, row.number, 1, "the team has no name");
  if (team.shortName.empty()) Problem(file, row.number, 2, "the team has no short name");
  team.nameBytes = NameText(file, row.number, 1, team.name, common::kModuleTeamNameWidth);
  team.shortNameBytes = NameText(file, row.number, 2, team.shortName, 0);
  // When there is no kickoff column kickoffColumn is 0, which no column here equals, so any filled
  // cell past the short name is a problem.
  for (int column = 3; column <= static_cast<int>(row.cells.size()); ++column) {
    if (column == kickoffColumn) {
      team.kickoffText = TrimmedCell(row, column);
    } else if (!TrimmedCell(row, column).empty()) {
      Problem(file, row.number, column,
              "a team row holds only the name and the short name" +
                  std::string(kickoffColumn > 0 ? " and the kickoff" : "") +
                  "; this column is not empty");
    }
  }
  CheckTeamNames(file, team);
  return team;
}

// Pairs go by position alone: rows one and two make game 1, the next two game 2. With five teams
// the fifth is named as the one without an opponent.
bool Planner::TeamsPairIntoGames(const std::string& file) {
  if (teams_.size() < 2) {
    Problem(file, 0, 0,
            "the file names no teams (a game needs two, one row each, under a header row)");
    return false;
  }
  if (teams_.size() % 2 != 0) {
    Problem(file, teams_.back().row, 0,
            std::to_string(teams_.size()) +
                " teams: the last one has no opponent (two consecutive rows make one game)");
    return false;
  }
  return true;
}

// A game's kickoff stands in the row of either of its teams, or in both alike.
void Planner::ReadKickoffs(const std::string& file, int column) {
  for (int game = 1; game <= static_cast<int>(teams_.size() / 2); ++game) {
    const Team& home = teams_[static_cast<size_t>(FirstTeamOf(game) - 1)];
    const Team& away = teams_[static_cast<size_t>(SecondTeamOf(game) - 1)];
    // The first team's cell wins when it is filled. If this falls to the second team and that cell
    // is empty too, the game has no kickoff at all.
    const Team& given = home.kickoffText.empty() ? away : home;
    if (given.kickoffText.empty()) {
      Problem(file, home.row, column,
              "game " + std::to_string(game) +
                  " has no kickoff; with a Kickoff column every game needs one, or it would "
                  "never lock");
      continue;
    }
    std::optional<Kickoff> kickoff = ParseKickoff(given.kickoffText);
    if (!kickoff) {
      Problem(file, given.row, column,
              "the kickoff " + common::QuotedInput(given.kickoffText) +
                  " is not a date and time with its offset from UTC, as 2027-01-10T13:00-05:00");
      continue;
    }
    // Runs only when both rows give a kickoff. Moments are compared rather than text: 13:00-05:00
    // and 12:00-06:00 on one day are both 18:00 UTC and agree. A second kickoff that cannot be
    // read is also reported as differing.
    if (!away.kickoffText.empty() && &given != &away) {
      std::optional<Kickoff> other = ParseKickoff(away.kickoffText);
      if (!other || other->utcSeconds != kickoff->utcSeconds) {
        Problem(file, away.row, column,
                "the kickoff " + common::QuotedInput(away.kickoffText) +
                    " differs from the one of its game in row " + std::to_string(home.row) +
                    " (one game, one kickoff)");
        continue;
      }
    }
    plan_.kickoffs.push_back(*kickoff);
  }
  // Kickoffs are matched to games by position, so the list is all or nothing. Had game 1 been
  // skipped, game 2's kickoff would stand first and pass for game 1's.
  if (plan_.kickoffs.size() != teams_.size() / 2) plan_.kickoffs.clear();
}

// Names that would tell two teams apart only by their row: the same as given, or the same in the
// module's spelling.
void Planner::CheckTeamNames(const std::string& file, const Team& team) {
  // Told with the module's spelling when it is that which makes them one.
  auto sameAs = [](const std::string& given, const std::string& earlierGiven,
                   const std::string& stored,
                   const std::string& earlierStored) -> std::optional<std::string> {
    // ReadTeam has already reported an empty name; two of them are not reported as equal as well.
    if (given.empty()) return std::nullopt;
    if (SameIgnoringCase(given, earlierGiven)) return common::QuotedInput(given);
    // Reached when the given names differ, so a match here comes from the stored spelling alone,
    // and the message shows both forms.
    if (stored.empty() || !SameIgnoringCase(stored, earlierStored)) return std::nullopt;
    return common::QuotedInput(given) + " (" + common::QuotedInput(Cp437TextToUtf8(stored)) +
           " in the module)";
  };
  // Goes through all earlier teams without stopping, so a third team of the same name gets a
  // problem for each of the two before it.
  for (const Team& earlier : teams_) {
    if (auto name = sameAs(team.name, earlier.name, team.nameBytes, earlier.nameBytes)) {
      Problem(file, team.row, 1,
              "the team name " + *name + " is also the name of the team in row " +
                  std::to_string(earlier.row) + "; each team needs a name of its own");
    }
    if (auto name = sameAs(team.shortName, earlier.shortName, team.shortNameBytes,
                           earlier.shortNameBytes)) {
      Problem(file, team.row, 2,
              "the short name " + *name + " is also the short name of the team in row " +
                  std::to_string(earlier.row) + "; each team needs a short name of its own");
    }
  }
  // Counts characters, not bytes, so an accented letter counts once. The name is still accepted.
  if (CharacterCount(team.shortName) > common::kModuleShortNameWidth) {
    Warning(file, team.row, 2,
            "the spreadsheet heads the team's column with the first " +
                std::to_string(common::kModuleShortNameWidth) +
                " characters of its short name only");
  }
}

}  // namespace scorvane::setup
