#include "setup/pool_setup.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <optional>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/number_forms.h"
#include "common/csv_reader.h"
#include "common/pool_text.h"
#include "common/team_named.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "tiebreak/tiebreak_file.h"

namespace scorvane::setup {

namespace {

// What the module's screens and reports have room for.
constexpr size_t kShownTeamName = 15;         // the game list of the results entry
constexpr size_t kShownShortName = 4;         // the spreadsheet's column heading
constexpr size_t kShownParticipantName = 21;  // the spreadsheet row, before its picks

struct Team {
  int row = 0;
  std::string name;  // as typed (UTF-8), for matching and messages
  std::string shortName;
  std::string nameBytes;  // code page 437, for the files
  std::string shortNameBytes;
};

struct Participant {
  std::string nameBytes;
  std::vector<std::pair<int, int>> picks;  // per game: team number, confidence
  int tiebreaker = 0;
};

using common::CharacterCount;
using common::ColumnLetters;
using common::CsvRow;
using common::EditDistanceIgnoringCase;
using common::IsBlankRow;
using common::LowerCase;
using common::PoolText;
using common::SameIgnoringCase;
using common::ToPoolText;
using common::TrimmedCell;

// A whole number typed in a cell: up to four digits.
std::optional<int> WholeNumber(const std::string& text) { return DigitsValue(text, 4); }

// "2", "2 and 5", "2, 5 and 7".
std::string Listed(const std::vector<int>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " and " : ", ";
    text += std::to_string(values[i]);
  }
  return text;
}

class Planner {
 public:
  explicit Planner(const SetupInput& input) : input_(input) {}

  SetupPlan Run() {
    const SetupOptions& options = input_.options;
    PoolText poolName = PoolNameText(options.poolName);
    std::string title = OptionText("--title", options.title);
    std::string date = OptionText("--date", options.date);
    std::string texts[6] = {OptionText("--subtitle", options.sheetSubtitle),
                            OptionText("--first", options.placeText1),
                            OptionText("--second", options.placeText2),
                            OptionText("--third", options.placeText3),
                            OptionText("--closing1", options.closingText1),
                            OptionText("--closing2", options.closingText2)};
    if (!ColoursAccepted(options.colours)) {
      Problem("--colours", 0, 0,
              "the colours must be a foreground of 0 to 31, a background of 0 to 7 and a border "
              "of 0 to 15");
    }

    if (ReadTeams()) ReadPicks();
    if (!plan_.problems.empty()) return std::move(plan_);

    // The pool as the module will load it, so that its files come from the module's writers.
    PoolData* pool = pool_.get();
    pool->poolName = poolName.bytes;
    pool->screenForeground = static_cast<float>(options.colours.foreground);
    pool->screenBackground = static_cast<float>(options.colours.background);
    pool->screenBorder = static_cast<float>(options.colours.border);
    pool->participantCount = static_cast<std::int16_t>(participants_.size());
    pool->poolTitle = title;
    pool->poolDate = date;
    pool->carriedText = KeptColoursText(options.colours);
    for (size_t p = 1; p <= participants_.size(); ++p) {
      const Participant& participant = participants_[p - 1];
      pool->participantName[p] = participant.nameBytes;
      for (auto [team, confidence] : participant.picks) {
        pool->picks[p][static_cast<size_t>(team)] = NumberText(confidence);
      }
    }
    pool->sheetSubtitle = texts[0];
    pool->placeText1 = texts[1];
    pool->placeText2 = texts[2];
    pool->placeText3 = texts[3];
    pool->closingText1 = texts[4];
    pool->closingText2 = texts[5];

    plan_.teamCount = pool->teamCount;
    plan_.participantCount = pool->participantCount;
    plan_.files.poolName = pool->poolName;
    plan_.files.transfer = TransferBytes(*pool);
    plan_.files.current = CurrentRecordBytes(*pool);
    plan_.files.dat = DatBytes(*pool);
    if (hasTiebreaker_) {
      for (const Participant& participant : participants_) {
        plan_.tiebreakers.push_back(participant.tiebreaker);
      }
    }
    return std::move(plan_);
  }

 private:
  void Problem(const std::string& where, int row, int column, const std::string& message) {
    plan_.problems.push_back({where, row, column, message});
  }
  void Warning(const std::string& where, int row, int column, const std::string& message) {
    plan_.warnings.push_back({where, row, column, message});
  }

  PoolText PoolNameText(const std::string& name) {
    PoolText text = ToPoolText(name);
    if (!text.ok()) {
      Problem("--name", 0, 0, "the pool name " + text.problem);
    } else if (!IsPlainPoolName(text.bytes) ||
               std::any_of(text.bytes.begin(), text.bytes.end(),
                           [](char c) { return static_cast<unsigned char>(c) >= 128; })) {
      Problem("--name", 0, 0,
              "the pool name \"" + name +
                  "\" is not a plain file name (use letters, digits and the like; no / or \\)");
    }
    return text;
  }

  std::string OptionText(const std::string& option, const std::string& utf8) {
    PoolText text = ToPoolText(utf8);
    if (!text.ok()) Problem(option, 0, 0, "the text " + text.problem);
    return text.bytes;
  }

  // The code page 437 form of a cell, or a problem at its place.
  std::string CellText(const std::string& file, int row, int column, const std::string& utf8) {
    PoolText text = ToPoolText(utf8);
    if (!text.ok()) Problem(file, row, column, "the text " + text.problem);
    return text.bytes;
  }

  // The rows of a file, or nothing after reporting where its CSV syntax goes wrong.
  std::optional<std::vector<CsvRow>> Rows(const std::string& file, const std::string& bytes) {
    try {
      return common::ReadCsv(bytes);
    } catch (const common::CsvSyntaxError& error) {
      Problem(file, error.row(), error.column(), error.what());
      return std::nullopt;
    }
  }

  // Whether the teams make a pool whose picks can be checked.
  bool ReadTeams() {
    const std::string& file = input_.teamsLabel;
    std::optional<std::vector<CsvRow>> parsed = Rows(file, input_.teamsCsv);
    if (!parsed) return false;
    const std::vector<CsvRow>& rows = *parsed;
    size_t problemsBefore = plan_.problems.size();
    for (size_t i = 1; i < rows.size(); ++i) {
      const CsvRow& row = rows[i];
      if (IsBlankRow(row)) continue;
      if (teams_.size() == kMaxTeams) {
        Problem(file, row.number, 0,
                "more than " + std::to_string(kMaxTeams) + " teams; a pool holds at most " +
                    std::to_string(kMaxTeams));
        return false;
      }
      Team team;
      team.row = row.number;
      team.name = TrimmedCell(row, 1);
      team.shortName = TrimmedCell(row, 2);
      if (team.name.empty()) Problem(file, row.number, 1, "the team has no name");
      if (team.shortName.empty()) Problem(file, row.number, 2, "the team has no short name");
      team.nameBytes = CellText(file, row.number, 1, team.name);
      team.shortNameBytes = CellText(file, row.number, 2, team.shortName);
      for (int column = 3; column <= static_cast<int>(row.cells.size()); ++column) {
        if (!TrimmedCell(row, column).empty()) {
          Problem(file, row.number, column,
                  "a team row holds only the name and the short name; this column is not empty");
        }
      }
      if (CharacterCount(team.name) > kShownTeamName) {
        Problem(file, row.number, 1,
                "the team name has " + std::to_string(CharacterCount(team.name)) +
                    " characters; at most " + std::to_string(kShownTeamName) +
                    " fit the module's screens and reports (a longer one runs into \"WINNING "
                    "TEAM NO.:\" in the results entry and into \"Defeated\" in the results list "
                    "and the pick report)");
      }
      for (const Team& earlier : teams_) {
        if (!team.name.empty() && SameIgnoringCase(team.name, earlier.name)) {
          Problem(file, row.number, 1,
                  "the team name \"" + team.name + "\" is also the name of the team in row " +
                      std::to_string(earlier.row) + "; each team needs a name of its own");
        }
        if (!team.shortName.empty() && SameIgnoringCase(team.shortName, earlier.shortName)) {
          Problem(file, row.number, 2,
                  "the short name \"" + team.shortName +
                      "\" is also the short name of the team in row " +
                      std::to_string(earlier.row) + "; each team needs a short name of its own");
        }
      }
      if (CharacterCount(team.shortName) > kShownShortName) {
        Warning(file, row.number, 2,
                "the spreadsheet heads the team's column with the first " +
                    std::to_string(kShownShortName) + " characters of its short name only");
      }
      teams_.push_back(std::move(team));
    }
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
    if (plan_.problems.size() != problemsBefore) return false;
    pool_->teamCount = static_cast<std::int16_t>(teams_.size());
    for (size_t t = 1; t <= teams_.size(); ++t) {
      pool_->teamName[t] = teams_[t - 1].nameBytes;
      pool_->teamShortName[t] = teams_[t - 1].shortNameBytes;
    }
    return true;
  }

  // The team number that a pick cell names within game `game`, or 0 after reporting why not.
  int PickedTeam(const std::string& file, int row, int column, int game, const std::string& cell) {
    int first = 2 * game - 1;
    const Team& a = teams_[static_cast<size_t>(first - 1)];
    const Team& b = teams_[static_cast<size_t>(first)];
    std::string gameText = "game " + std::to_string(game) + " (team " + std::to_string(first) +
                           " " + a.name + " v team " + std::to_string(first + 1) + " " + b.name +
                           ")";
    if (cell.empty()) {
      Problem(file, row, column, "no pick for " + gameText);
      return 0;
    }
    common::TeamLookup found = common::TeamNamed(*pool_, cell, game);
    if (found.team != 0) return found.team;
    if (found.number) {
      Problem(file, row, column, "team " + cell + " is not in " + gameText);
      return 0;
    }
    if (found.ambiguous) {
      Problem(file, row, column,
              "\"" + cell + "\" names both teams of " + gameText + "; use the team's number");
      return 0;
    }
    if (!found.elsewhere.empty()) {
      int t = found.elsewhere.front();
      const Team& other = teams_[static_cast<size_t>(t - 1)];
      std::string named = SameIgnoringCase(cell, other.name) ? "" : " (" + other.name + ")";
      Problem(file, row, column,
              "\"" + cell + "\" is team " + std::to_string(t) + named + ", of game " +
                  std::to_string((t + 1) / 2) + ", not a team of " + gameText);
      return 0;
    }
    // A misspelt team: the closer of the two, when one is closer.
    size_t toA = std::min(EditDistanceIgnoringCase(cell, a.name),
                          EditDistanceIgnoringCase(cell, a.shortName));
    size_t toB = std::min(EditDistanceIgnoringCase(cell, b.name),
                          EditDistanceIgnoringCase(cell, b.shortName));
    std::string suggestion;
    if (toA != toB) suggestion = "; did you mean " + (toA < toB ? a.name : b.name) + "?";
    Problem(file, row, column, "\"" + cell + "\" is not a team of " + gameText + suggestion);
    return 0;
  }

  void ReadPicks() {
    const std::string& file = input_.picksLabel;
    std::optional<std::vector<CsvRow>> parsed = Rows(file, input_.picksCsv);
    if (!parsed) return;
    const std::vector<CsvRow>& rows = *parsed;
    int games = GameCount(static_cast<int>(teams_.size()));
    int lastColumn = 1 + 2 * games;
    if (!rows.empty() && WholeNumber(TrimmedCell(rows[0], 3))) {
      Problem(file, 1, 0,
              "the first row must be a header naming the columns; this one looks like a "
              "participant's picks");
      return;
    }
    hasTiebreaker_ =
        !rows.empty() && SameIgnoringCase(TrimmedCell(rows[0], lastColumn + 1), "Tiebreaker");
    std::map<std::string, int> rowOfParticipant;  // by the name in lower case
    for (size_t i = 1; i < rows.size(); ++i) {
      const CsvRow& row = rows[i];
      if (IsBlankRow(row)) continue;
      if (participants_.size() == kMaxParticipants) {
        Problem(file, row.number, 0,
                "more than " + std::to_string(kMaxParticipants) +
                    " participants; a pool holds at most " + std::to_string(kMaxParticipants));
        return;
      }
      Participant participant;
      std::string name = TrimmedCell(row, 1);
      if (name.empty()) Problem(file, row.number, 1, "the participant has no name");
      participant.nameBytes = CellText(file, row.number, 1, name);
      if (CharacterCount(name) > kShownParticipantName) {
        Problem(file, row.number, 1,
                "the name has " + std::to_string(CharacterCount(name)) + " characters; at most " +
                    std::to_string(kShownParticipantName) +
                    " fit before the picks in the spreadsheet print (a longer one pushes its row "
                    "onto another sheet)");
      }
      if (!name.empty()) {
        auto [earlier, isNew] = rowOfParticipant.emplace(LowerCase(name), row.number);
        if (!isNew) {
          Warning(file, row.number, 1,
                  "\"" + name + "\" is also the name of the participant in row " +
                      std::to_string(earlier->second) +
                      "; the standings and reports will not tell the two apart");
        }
      }
      std::map<int, int> columnOfConfidence;
      std::vector<size_t> doubledProblems;  // indices in plan_.problems
      for (int game = 1; game <= games; ++game) {
        int teamColumn = 2 * game;
        int confidenceColumn = teamColumn + 1;
        int team = PickedTeam(file, row.number, teamColumn, game, TrimmedCell(row, teamColumn));
        int confidence = 0;
        std::string value = TrimmedCell(row, confidenceColumn);
        std::string gameText = " for game " + std::to_string(game);
        if (value.empty()) {
          Problem(file, row.number, confidenceColumn, "no confidence value" + gameText);
        } else if (std::optional<int> number = WholeNumber(value);
                   !number || *number < 1 || *number > games) {
          Problem(file, row.number, confidenceColumn,
                  "the confidence value \"" + value + "\"" + gameText + " is not a whole number " +
                      "from 1 to " + std::to_string(games));
        } else {
          confidence = *number;
          auto [earlier, isNew] = columnOfConfidence.emplace(confidence, confidenceColumn);
          if (!isNew) {
            doubledProblems.push_back(plan_.problems.size());
            Problem(file, row.number, confidenceColumn,
                    "the confidence value " + value + " is used twice (also in column " +
                        ColumnLetters(earlier->second) + "); each of 1 to " +
                        std::to_string(games) + " is used once");
          }
        }
        participant.picks.emplace_back(team, confidence);
      }
      if (!doubledProblems.empty()) {
        // A value used twice leaves another unused: the message says which.
        std::vector<int> unused;
        for (int value = 1; value <= games; ++value) {
          if (columnOfConfidence.count(value) == 0) unused.push_back(value);
        }
        if (!unused.empty()) {
          std::string note =
              "; " + Listed(unused) + (unused.size() == 1 ? " is not used" : " are not used");
          for (size_t index : doubledProblems) plan_.problems[index].message += note;
        }
      }
      if (hasTiebreaker_) {
        std::string value = TrimmedCell(row, lastColumn + 1);
        std::optional<int> number = WholeNumber(value);
        if (!number || *number > tiebreak::kMaxTiebreakTotal) {
          Problem(file, row.number, lastColumn + 1,
                  "the tiebreaker \"" + value + "\" is not a whole number from 0 to " +
                      std::to_string(tiebreak::kMaxTiebreakTotal));
        } else {
          participant.tiebreaker = *number;
        }
      }
      int firstUnused = lastColumn + (hasTiebreaker_ ? 2 : 1);
      for (int column = firstUnused; column <= static_cast<int>(row.cells.size()); ++column) {
        if (!TrimmedCell(row, column).empty()) {
          Problem(file, row.number, column,
                  "more columns than the " + std::to_string(games) +
                      " games need (the name, then a team and a confidence value per game, and "
                      "optionally a last column \"Tiebreaker\")");
          break;
        }
      }
      participants_.push_back(std::move(participant));
    }
    if (participants_.empty()) {
      Problem(file, 0, 0, "the file names no participants (one row each, under a header row)");
    }
  }

  const SetupInput& input_;
  SetupPlan plan_;
  std::vector<Team> teams_;
  std::vector<Participant> participants_;
  bool hasTiebreaker_ = false;
  // The teams once they are read, for matching the picks; the rest once everything is checked.
  std::unique_ptr<PoolData> pool_ = std::make_unique<PoolData>();
};

}  // namespace

std::string SetupProblem::Text() const {
  std::string text = where;
  if (row > 0) text += ", row " + std::to_string(row);
  if (column > 0) text += ", column " + ColumnLetters(column);
  return text + ": " + message;
}

std::optional<Colours> ParseColours(const std::string& text) {
  int values[3];
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos == start || pos - start > 2) return std::nullopt;
    values[i] = std::stoi(text.substr(start, pos - start));
    if (i < 2) {
      if (pos >= text.size() || text[pos] != ',') return std::nullopt;
      ++pos;
    }
  }
  if (pos != text.size()) return std::nullopt;
  return Colours{values[0], values[1], values[2]};
}

std::string KeptColoursText(const Colours& colours) {
  return std::to_string(colours.foreground) + "," + std::to_string(colours.background) + "," +
         std::to_string(colours.border);
}

std::optional<Colours> KeptColours(const std::string& carriedText) {
  std::optional<Colours> colours = ParseColours(carriedText);
  if (colours && !ColoursAccepted(*colours)) return std::nullopt;
  return colours;
}

SetupPlan PlanPool(const SetupInput& input) { return Planner(input).Run(); }

std::vector<SetupProblem> WritePool(FileSystem& files, const PoolFileSet& set, bool overwrite) {
  const std::string& name = set.poolName;
  PoolLock lock;
  try {
    lock = LockPool(files, name, location::kSetupLock);
  } catch (const PoolInUse& inUse) {
    return {{kPoolLockFile, 0, 0, inUse.message() + "; nothing was written"}};
  }
  // What a store or a set-up cut short left is finished or undone first, so that the checks see
  // the pool as it is and the replacement starts from a folder without a marker.
  const std::string tiebreakFile = tiebreak::TiebreakFileName(name);
  const std::vector<std::string> poolFiles = {name + ".DAT", name + ".CUR", name + ".RES",
                                              name + ".STA", kTransferFile, tiebreakFile};
  RecoverInterruptedStore(files, poolFiles);
  if (!overwrite) {
    std::vector<SetupProblem> problems;
    for (const std::string& file : poolFiles) {
      if (files.Exists(file)) {
        problems.push_back({file, 0, 0,
                            "already exists; nothing was written (--overwrite replaces the pool "
                            "and drops its results)"});
      }
    }
    if (!problems.empty()) return problems;
  }
  // One step: after a crash at any moment the folder holds wholly the old pool or the new one,
  // whose hand-over never comes without its files and which carries no old result.
  ReplaceFiles(
      files,
      {{name + ".DAT", set.dat},
       {name + ".CUR", set.current},
       {kTransferFile, set.transfer},
       FileRemoval(name + ".RES"),
       FileRemoval(name + ".STA"),
       set.tiebreak ? FileReplacement{tiebreakFile, *set.tiebreak} : FileRemoval(tiebreakFile)},
      location::kSetupWritePool);
  return {};
}

}  // namespace scorvane::setup
