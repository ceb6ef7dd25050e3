#include "weekops/scores_file.h"

#include <algorithm>

#include "base/refusal.h"
#include "common/csv_reader.h"
#include "common/team_named.h"
#include "common/utf8.h"
#include "weekops/week_pool.h"

namespace scorvane::weekops {

namespace {

constexpr int kMaxPointsDigits = 3;

const char* const kRowForms =
    "a row is GAME,RESULT or TEAM,TEAM,RESULT or TEAM,POINTS,TEAM,POINTS or "
    "TEAM,TEAM,POINTS,POINTS (points a whole number from 0 to 999; a team in digits is #3)";

bool IsPoints(const std::string& cell) {
  return !cell.empty() && cell.size() <= kMaxPointsDigits &&
         cell.find_first_not_of("0123456789") == std::string::npos;
}

// Whether a cell could be meant as one of a game's cells: a team, a game or points.
bool NamesSomething(const PoolData& pool, const std::string& cell) {
  if (IsPoints(cell)) return true;
  const common::TeamLookup lookup = common::TeamNamed(pool, cell);
  return lookup.team != 0 || lookup.ambiguous || lookup.number.has_value();
}

class RowReader {
 public:
  RowReader(const PoolData& pool, const common::CsvRow& row, const std::string& fileName)
      : pool_(pool),
        row_(row.number),
        fileName_(fileName),
        where_(fileName + ", row " + std::to_string(row.number) + ": ") {}

  GivenResult Read(const std::vector<std::string>& cells) const {
    switch (cells.size()) {
      case 2: {
        const int game = Game(cells[0]);
        return {game, Result(game, cells[1]), row_, fileName_, std::nullopt};
      }
      case 3: {
        const int game = Meeting(Team(cells[0]), Team(cells[1]));
        return {game, Result(game, cells[2]), row_, fileName_, std::nullopt};
      }
      case 4:
        if (IsPoints(cells[1]) && IsPoints(cells[3]) && !IsPoints(cells[2])) {
          return Scored(cells[0], cells[1], cells[2], cells[3]);
        }
        if (IsPoints(cells[2]) && IsPoints(cells[3]) && !IsPoints(cells[1])) {
          return Scored(cells[0], cells[2], cells[1], cells[3]);
        }
        break;
      default:
        break;
    }
    throw Problem(kRowForms);
  }

 private:
  Refusal Problem(const std::string& what) const { return Refusal(where_ + what); }

  int Game(const std::string& text) const {
    const common::GameLookup lookup = common::GameNamed(pool_, text);
    if (lookup.ambiguous) throw Problem(common::AmbiguityText(pool_, text, lookup));
    if (lookup.game == 0) throw Problem(common::QuotedInput(text) + " is no game of the pool");
    return lookup.game;
  }

  int Team(const std::string& text) const {
    const common::TeamLookup lookup = common::TeamNamed(pool_, text);
    if (lookup.ambiguous) throw Problem(common::AmbiguityText(pool_, text, lookup));
    if (lookup.team == 0) throw Problem(common::QuotedInput(text) + " is no team of the pool");
    return lookup.team;
  }

  int Meeting(int team, int other) const {
    if (Opponent(team) != other) {
      throw Problem(TeamLabel(pool_, team) + " and " + TeamLabel(pool_, other) +
                    " do not meet in a game of the pool");
    }
    return (team + 1) / 2;
  }

  ResultEntry Result(int game, const std::string& given) const {
    try {
      return ResultForGame(pool_, game, given);
    } catch (const Refusal& refusal) {
      throw Problem(refusal.what());
    }
  }

  GivenResult Scored(const std::string& teamText, const std::string& teamPoints,
                     const std::string& otherText, const std::string& otherPoints) const {
    const int team = Team(teamText);
    const int other = Team(otherText);
    const int game = Meeting(team, other);
    const int scored = std::stoi(teamPoints);
    const int conceded = std::stoi(otherPoints);
    const std::string winner = scored == conceded  ? "tie"
                               : scored > conceded ? "#" + std::to_string(team)
                                                   : "#" + std::to_string(other);
    return {game, Result(game, winner), row_, fileName_, scored + conceded};
  }

  const PoolData& pool_;
  int row_;
  std::string fileName_;
  std::string where_;
};

}  // namespace

std::vector<GivenResult> ReadScoresFile(std::string_view csv, const std::string& fileName,
                                        const PoolData& pool) {
  std::vector<common::CsvRow> rows;
  try {
    rows = common::ReadCsv(csv);
  } catch (const common::CsvSyntaxError& failure) {
    throw Refusal(fileName + ", row " + std::to_string(failure.row()) + ", column " +
                  common::ColumnLetters(failure.column()) + ": " + failure.what());
  }
  std::vector<GivenResult> given;
  bool first = true;
  for (const common::CsvRow& row : rows) {
    std::vector<std::string> cells;
    for (int column = 1; column <= static_cast<int>(row.cells.size()); ++column) {
      cells.push_back(common::TrimmedCell(row, column));
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    if (cells.empty()) continue;
    const bool header =
        first && std::none_of(cells.begin(), cells.end(),
                              [&](const std::string& cell) { return NamesSomething(pool, cell); });
    first = false;
    if (header) continue;
    given.push_back(RowReader(pool, row, fileName).Read(cells));
  }
  if (given.empty()) throw Refusal(fileName + " holds no game's result: " + kRowForms);
  return given;
}

}  // namespace scorvane::weekops
