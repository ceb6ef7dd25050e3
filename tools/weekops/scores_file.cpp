#include "weekops/scores_file.h"

#include <algorithm>
#include <optional>
#include <set>

#include "base/refusal.h"
#include "common/csv_reader.h"
#include "common/team_named.h"
#include "common/text.h"
#include "common/utf8.h"
#include "weekops/result_lines.h"

namespace scorvane::weekops {

namespace {

constexpr int kMaxPointsDigits = 3;

const char* const kRowForms =
    "a row is GAME,RESULT or TEAM,TEAM,RESULT or TEAM,POINTS,TEAM,POINTS or "
    "TEAM,TEAM,POINTS,POINTS (points a whole number from 0 to 999; a team in digits is #3)";

const char* const kHeadingForms =
    "a sheet's headings name the two teams (Home and Away, or Team and Opponent) with their "
    "points (Home Score and Away Score, or Points after each team, or one Score of both as "
    "21-17), or the teams and the Winner, or the Game and its Winner";

bool IsPoints(const std::string& cell) {
  return !cell.empty() && cell.size() <= kMaxPointsDigits &&
         cell.find_first_not_of("0123456789") == std::string::npos;
}

// Whether a cell could be meant as one of a game's cells: a team, a game or points.
bool NamesSomething(const PoolData& pool, const std::string& cell) {
  if (IsPoints(cell)) return true;
  // By its whole name: a heading may well be part of a team's name.
  const common::TeamLookup lookup = common::TeamNamed(pool, cell);
  return lookup.number.has_value() || (!lookup.byPart && (lookup.team != 0 || lookup.ambiguous));
}

// The words of a heading or a status, in lower case: "Visitor/Neutral" is {visitor, neutral}.
std::vector<std::string> WordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : common::LowerCase(text)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

bool HasWordOf(const std::vector<std::string>& words, const std::set<std::string>& set) {
  return std::any_of(words.begin(), words.end(),
                     [&](const std::string& word) { return set.count(word) > 0; });
}

// The two sides of a game as sheets head them: the home team or the team whose results they are,
// and the visitor or the opponent; a winner and a loser are sides too, the points telling which
// won.
enum class Side { kNone, kFirst, kSecond };

const std::set<std::string> kFirstSideWords = {"home",  "hometeam", "host",
                                               "hosts", "winner",   "winning"};
const std::set<std::string> kSecondSideWords = {
    "away",   "awayteam", "visitor",  "visitors", "visiting", "road",      "guest",
    "guests", "opp",      "opponent", "loser",    "losing",   "opponents", "vs"};
const std::set<std::string> kTeamWords = {"team", "tm", "club", "name", "side", "neutral"};
const std::set<std::string> kPointsWords = {"score", "scores", "points", "pts",  "pt",
                                            "goals", "runs",   "final",  "total"};
// Points with their side in one word: points (goals) for and against, of the winner and the
// loser, the home team's and the visitor's goals at full time.
const std::set<std::string> kFirstPointsWords = {"pf", "gf", "ptsw", "ptsh", "hpts", "fthg", "hg"};
const std::set<std::string> kSecondPointsWords = {"pa",   "ga",   "ptsl", "ptsv",
                                                  "ptso", "vpts", "ftag", "ag"};
const std::set<std::string> kGameWords = {"game", "gm", "match", "no", "nr", "number"};
const std::set<std::string> kResultWords = {"result", "outcome", "won"};
const std::set<std::string> kStatusWords = {"status", "state"};

// What a column of a scores sheet holds, by its heading.
struct Heading {
  enum class Holds { kNothing, kTeam, kPoints, kGame, kResult, kStatus, kWinner };
  Holds holds = Holds::kNothing;
  Side side = Side::kNone;
};

Side SideOf(const std::vector<std::string>& words) {
  if (HasWordOf(words, kSecondSideWords)) return Side::kSecond;
  if (HasWordOf(words, kFirstSideWords)) return Side::kFirst;
  // "Team 1", "Team 2", "Team A", "Team B".
  if (HasWordOf(words, {"2", "b"})) return Side::kSecond;
  if (HasWordOf(words, {"1", "a"})) return Side::kFirst;
  return Side::kNone;
}

Heading HeadingOf(const std::string& text) {
  using Holds = Heading::Holds;
  const std::vector<std::string> words = WordsOf(text);
  if (common::Trimmed(text) == "#") return {Holds::kGame};
  if (words.empty()) return {};
  if (HasWordOf(words, kFirstPointsWords)) return {Holds::kPoints, Side::kFirst};
  if (HasWordOf(words, kSecondPointsWords)) return {Holds::kPoints, Side::kSecond};
  if (HasWordOf(words, kPointsWords)) return {Holds::kPoints, SideOf(words)};
  if (HasWordOf(words, kStatusWords)) return {Holds::kStatus};
  if (HasWordOf(words, kResultWords)) return {Holds::kResult};
  // A winner beside a loser is a side; alone, the winner of the game.
  if (HasWordOf(words, {"winner"}) && words.size() <= 2) return {Holds::kWinner, Side::kFirst};
  const Side side = SideOf(words);
  if (side != Side::kNone && (HasWordOf(words, kFirstSideWords) ||
                              HasWordOf(words, kSecondSideWords) || HasWordOf(words, kTeamWords))) {
    return {Holds::kTeam, side};
  }
  if (std::all_of(words.begin(), words.end(),
                  [](const std::string& word) { return kTeamWords.count(word) > 0; })) {
    return {Holds::kTeam, Side::kFirst};  // "Team", beside "Opponent"
  }
  if (HasWordOf(words, kGameWords) && words.size() <= 2) return {Holds::kGame};
  return {};
}

// Where a scores sheet with headings has what it gives, by column (from 1; 0 when it has none).
struct Layout {
  int team[2] = {0, 0};    // the two sides
  int points[2] = {0, 0};  // each side's points
  int score = 0;           // both sides' points in one cell, in the order of the team columns
  int game = 0;
  int result = 0;  // the winner, "tie", or both sides' points in one cell
  int status = 0;
  std::vector<std::string> headings;

  bool HasTeams() const { return team[0] != 0 && team[1] != 0; }
  bool HasPoints() const { return (points[0] != 0 && points[1] != 0) || score != 0; }
  // Whether the headings say how to read a row.
  bool Readable() const { return HasTeams() ? HasPoints() || result != 0 : game && result; }
};

// Each side's points: a heading of a side's points is that side's; a heading of points alone
// belongs to the team column just before it when such headings stand between the teams (Visitor,
// PTS, Home, PTS), otherwise they go to the teams in their order (Home, Away, Pts, Pts). One
// heading of points for two teams holds both.
void TakePoints(Layout& layout, const std::vector<Heading>& headings) {
  std::vector<int> bare;
  for (size_t i = 0; i < headings.size(); ++i) {
    const Heading& heading = headings[i];
    if (heading.holds != Heading::Holds::kPoints) continue;
    const int column = static_cast<int>(i) + 1;
    if (heading.side == Side::kNone) {
      bare.push_back(column);
    } else {
      int& points = layout.points[heading.side == Side::kFirst ? 0 : 1];
      if (points == 0) points = column;
    }
  }
  std::vector<int> without;  // the sides without points, by their columns' order
  for (int side = 0; side < 2; ++side) {
    if (layout.team[side] != 0 && layout.points[side] == 0) without.push_back(side);
  }
  std::sort(without.begin(), without.end(),
            [&](int a, int b) { return layout.team[a] < layout.team[b]; });
  if (bare.size() == 1 && without.size() == 2) {
    layout.score = bare.front();
    return;
  }
  if (bare.size() < without.size()) return;
  const bool between = without.size() == 2 && bare.front() > layout.team[without[0]] &&
                       bare.front() < layout.team[without[1]];
  for (size_t i = 0; i < without.size(); ++i) {
    const int side = without[i];
    if (!between) {
      layout.points[side] = bare[i];
      continue;
    }
    // The first heading of points after the team's column.
    for (int column : bare) {
      if (column > layout.team[side]) {
        layout.points[side] = column;
        break;
      }
    }
  }
}

// The layout the headings give; none when they name nothing a scores sheet holds.
std::optional<Layout> LayoutOfHeadings(const std::vector<std::string>& cells) {
  std::vector<Heading> headings;
  for (const std::string& cell : cells) headings.push_back(HeadingOf(cell));
  const bool loser = std::any_of(headings.begin(), headings.end(), [](const Heading& heading) {
    return heading.holds == Heading::Holds::kTeam && heading.side == Side::kSecond;
  });
  Layout layout;
  layout.headings = cells;
  bool named = false;
  for (size_t i = 0; i < headings.size(); ++i) {
    Heading& heading = headings[i];
    const int column = static_cast<int>(i) + 1;
    if (heading.holds == Heading::Holds::kWinner) {
      heading.holds = loser ? Heading::Holds::kTeam : Heading::Holds::kResult;
    }
    int* slot = nullptr;
    switch (heading.holds) {
      case Heading::Holds::kTeam: {
        // A side named twice ("Team", "Team") is the two sides in their order.
        const int side = heading.side == Side::kSecond ? 1 : 0;
        slot = layout.team[side] == 0 ? &layout.team[side] : &layout.team[1 - side];
        break;
      }
      case Heading::Holds::kGame:
        slot = &layout.game;
        break;
      case Heading::Holds::kResult:
        slot = &layout.result;
        break;
      case Heading::Holds::kStatus:
        slot = &layout.status;
        break;
      case Heading::Holds::kPoints:
        named = true;
        break;
      default:
        break;
    }
    if (slot != nullptr && *slot == 0) *slot = column;
    named = named || slot != nullptr;
  }
  if (!named) return std::nullopt;
  TakePoints(layout, headings);
  return layout;
}

// Whether a game's status says it is over: "Final", "F/OT", "FT", "Full time", "Finished".
bool SaysOver(const std::string& status) {
  const std::vector<std::string> words = WordsOf(status);
  if (words.empty()) return true;
  static const std::set<std::string> kOver = {"final", "f",    "ft",     "fulltime", "finished",
                                              "ended", "end",  "played", "complete", "completed",
                                              "aet",   "full", "result"};
  return kOver.count(words.front()) > 0;
}

// Both sides' points in one cell, in the order of the team columns: "21-17", "21 - 17", "21:17",
// "21–17" (an en dash), with words after them ("24-21 OT").
std::optional<std::pair<int, int>> ScoreOfBoth(const std::string& cell) {
  size_t i = 0;
  auto digits = [&]() -> std::optional<int> {
    const size_t start = i;
    while (i < cell.size() && cell[i] >= '0' && cell[i] <= '9') ++i;
    if (i == start || i - start > kMaxPointsDigits) return std::nullopt;
    return std::stoi(cell.substr(start, i - start));
  };
  auto blanks = [&] {
    while (i < cell.size() && cell[i] == ' ') ++i;
  };
  const std::optional<int> first = digits();
  blanks();
  if (cell.compare(i, 3, "\xE2\x80\x93") == 0) {
    i += 3;
  } else if (i < cell.size() && (cell[i] == '-' || cell[i] == ':')) {
    ++i;
  } else {
    return std::nullopt;
  }
  blanks();
  const std::optional<int> second = digits();
  if (!first || !second || (i < cell.size() && cell[i] != ' ')) return std::nullopt;
  return std::make_pair(*first, *second);
}

class RowReader {
 public:
  RowReader(const PoolData& pool, const common::CsvRow& row, const std::string& fileName)
      : pool_(pool),
        row_(row.number),
        fileName_(fileName),
        where_(fileName + ", row " + std::to_string(row.number) + ": ") {}

  // A row of a sheet without headings (or with headings that say nothing of its columns), in
  // one of the forms of kRowForms. `columns` is how many cells the row had before the blank ones
  // at its end were dropped.
  GivenResult Read(const std::vector<std::string>& cells, size_t columns, bool headed) const {
    if (std::optional<GivenResult> unplayed = WithoutScore(cells, columns)) return *unplayed;
    switch (cells.size()) {
      case 2: {
        const int game = Game(cells[0]);
        return {game, Result(game, cells[1]), row_, fileName_, std::nullopt, {}};
      }
      case 3: {
        const int game = Meeting(Team(cells[0]), Team(cells[1]));
        return {game, Result(game, cells[2]), row_, fileName_, std::nullopt, {}};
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
    throw Problem(headed ? std::string(kRowForms) + "; or " + kHeadingForms : kRowForms);
  }

  // A row of a sheet read by its headings.
  GivenResult Read(const common::CsvRow& row, const Layout& layout) const {
    const HeadedRow cells{row, layout};
    if (std::optional<GivenResult> unplayed = WithoutResult(cells)) return *unplayed;
    if (!layout.HasTeams()) {
      const int game = Game(cells.Cell(layout.game));
      if (cells.Cell(layout.result).empty()) return NotPlayed(game, "no winner yet");
      return {game, Result(game, cells.Cell(layout.result)), row_, fileName_, std::nullopt, {}};
    }
    if (!layout.HasPoints()) return ByWinner(cells);
    if (layout.score != 0) return ByScoreOfBoth(cells);
    return ByPoints(cells);
  }

 private:
  // A row's cells under their headings; a column of 0 (none) is blank.
  struct HeadedRow {
    const common::CsvRow& row;
    const Layout& layout;
    std::string Cell(int column) const {
      return column == 0 ? "" : common::TrimmedCell(row, column);
    }
  };

  // A row between the games ("Week 2", a date) names no game and gives no result, and one whose
  // status says its game is not over gives none; a row that gives a result must name its game.
  std::optional<GivenResult> WithoutResult(const HeadedRow& cells) const {
    const Layout& layout = cells.layout;
    const bool gives = !cells.Cell(layout.points[0]).empty() ||
                       !cells.Cell(layout.points[1]).empty() || !cells.Cell(layout.score).empty() ||
                       !cells.Cell(layout.result).empty();
    const std::vector<int> naming = layout.HasTeams()
                                        ? std::vector<int>{layout.team[0], layout.team[1]}
                                        : std::vector<int>{layout.game};
    const bool namesGame = std::none_of(naming.begin(), naming.end(),
                                        [&](int column) { return cells.Cell(column).empty(); });
    if (!namesGame && !gives) return NotPlayed(0, "names no game");
    for (int column : naming) {
      if (cells.Cell(column).empty()) {
        throw Problem(std::string(layout.HasTeams() ? "no team" : "no game") + " under " +
                      HeadingText(layout, column));
      }
    }
    const std::string status = cells.Cell(layout.status);
    if (layout.status == 0 || SaysOver(status)) return std::nullopt;
    const int game = layout.HasTeams() ? GameOfTeams(cells) : Game(cells.Cell(layout.game));
    return NotPlayed(game, "its status is " + common::QuotedInput(status));
  }

  int GameOfTeams(const HeadedRow& cells) const {
    return Meeting(Team(cells.Cell(cells.layout.team[0])), Team(cells.Cell(cells.layout.team[1])));
  }

  // The teams and the winner, "tie", or both teams' points in one cell.
  GivenResult ByWinner(const HeadedRow& cells) const {
    const Layout& layout = cells.layout;
    const int game = GameOfTeams(cells);
    const std::string result = cells.Cell(layout.result);
    if (result.empty()) return NotPlayed(game, "no winner yet");
    if (std::optional<std::pair<int, int>> both = ScoreOfBoth(result)) {
      return FromPoints(cells.Cell(layout.team[0]), both->first, cells.Cell(layout.team[1]),
                        both->second);
    }
    return {game, Result(game, result), row_, fileName_, std::nullopt, {}};
  }

  // The teams and one score of both, its numbers in the order of the team columns.
  GivenResult ByScoreOfBoth(const HeadedRow& cells) const {
    const Layout& layout = cells.layout;
    const int game = GameOfTeams(cells);
    const std::string score = cells.Cell(layout.score);
    if (score.empty()) return NotPlayed(game, "no score yet");
    std::optional<std::pair<int, int>> both = ScoreOfBoth(score);
    const bool firstLeft = layout.team[0] < layout.team[1];
    if (!both) {
      throw Problem(common::QuotedInput(score) + " under " + HeadingText(layout, layout.score) +
                    " is no score of both teams: write it as 21-17, the points of " +
                    HeadingText(layout, firstLeft ? layout.team[0] : layout.team[1]) + " first");
    }
    if (!firstLeft) std::swap(both->first, both->second);
    return FromPoints(cells.Cell(layout.team[0]), both->first, cells.Cell(layout.team[1]),
                      both->second);
  }

  // The teams, each with its points.
  GivenResult ByPoints(const HeadedRow& cells) const {
    const Layout& layout = cells.layout;
    const int game = GameOfTeams(cells);
    const std::string points[2] = {cells.Cell(layout.points[0]), cells.Cell(layout.points[1])};
    if (points[0].empty() && points[1].empty()) return NotPlayed(game, "no score yet");
    for (int side = 0; side < 2; ++side) {
      if (!IsPoints(points[side])) {
        throw Problem(common::QuotedInput(points[side]) + " under " +
                      HeadingText(layout, layout.points[side]) +
                      " is no points: a whole number from 0 to 999");
      }
    }
    return FromPoints(cells.Cell(layout.team[0]), std::stoi(points[0]), cells.Cell(layout.team[1]),
                      std::stoi(points[1]));
  }

  Refusal Problem(const std::string& what) const { return Refusal(where_ + what); }

  static std::string HeadingText(const Layout& layout, int column) {
    return common::ColumnLetters(column) + " (" +
           common::QuotedInput(layout.headings[static_cast<size_t>(column - 1)]) + ")";
  }

  GivenResult NotPlayed(int game, const std::string& why) const {
    return {game, {}, row_, fileName_, std::nullopt, why};
  }

  // A headless row of two teams whose points or winner are left blank: TEAM,,TEAM, or
  // TEAM,TEAM,, or TEAM,TEAM, (as a spreadsheet saves a row whose last cells are empty).
  std::optional<GivenResult> WithoutScore(const std::vector<std::string>& cells,
                                          size_t columns) const {
    if (columns == 4 && cells.size() == 3 && cells[1].empty()) {
      return NotPlayed(Meeting(Team(cells[0]), Team(cells[2])), "no score yet");
    }
    if ((columns == 3 || columns == 4) && cells.size() == 2 && !IsPoints(cells[1]) &&
        common::TeamNamed(pool_, cells[0]).team != 0 &&
        common::TeamNamed(pool_, cells[1]).team != 0) {
      return NotPlayed(Meeting(Team(cells[0]), Team(cells[1])), "no score yet");
    }
    return std::nullopt;
  }

  int Game(const std::string& text) const {
    const common::GameLookup lookup = common::GameNamed(pool_, text);
    if (lookup.ambiguous) throw Problem(common::AmbiguityText(pool_, text, lookup));
    if (lookup.game == 0) {
      throw Problem(common::QuotedInput(text) + " is no game of the pool" +
                    common::SuggestionText(pool_, common::NearestTeams(pool_, text)));
    }
    return lookup.game;
  }

  int Team(const std::string& text) const {
    const common::TeamLookup lookup = common::TeamNamed(pool_, text);
    if (lookup.ambiguous) throw Problem(common::AmbiguityText(pool_, text, lookup));
    if (lookup.team == 0) {
      throw Problem(common::QuotedInput(text) + " is no team of the pool" +
                    common::SuggestionText(pool_, common::NearestTeams(pool_, text)));
    }
    return lookup.team;
  }

  int Meeting(int team, int other) const {
    if (Opponent(team) != other) {
      throw Problem(TeamLabel(pool_, team) + " and " + TeamLabel(pool_, other) +
                    " do not meet in a game of the pool");
    }
    return GameOfTeam(team);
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
    return FromPoints(teamText, std::stoi(teamPoints), otherText, std::stoi(otherPoints));
  }

  GivenResult FromPoints(const std::string& teamText, int scored, const std::string& otherText,
                         int conceded) const {
    const int team = Team(teamText);
    const int other = Team(otherText);
    const int game = Meeting(team, other);
    const std::string winner = scored == conceded  ? "tie"
                               : scored > conceded ? "#" + std::to_string(team)
                                                   : "#" + std::to_string(other);
    return {game, Result(game, winner), row_, fileName_, scored + conceded, {}};
  }

  const PoolData& pool_;
  int row_;
  std::string fileName_;
  std::string where_;
};

}  // namespace

namespace {

// A reading of the rows one way: the results, or the refusal of the row it stopped at.
struct Reading {
  std::vector<GivenResult> given;
  std::optional<Refusal> refusal;
};

Reading ReadRows(const std::vector<common::CsvRow>& rows, size_t header, const PoolData& pool,
                 const std::string& fileName, const Layout* layout, bool headed) {
  Reading reading;
  for (size_t i = header; i < rows.size(); ++i) {
    const common::CsvRow& row = rows[i];
    std::vector<std::string> cells;
    for (int column = 1; column <= static_cast<int>(row.cells.size()); ++column) {
      cells.push_back(common::TrimmedCell(row, column));
    }
    const size_t columns = cells.size();
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    if (cells.empty()) continue;
    RowReader reader(pool, row, fileName);
    try {
      reading.given.push_back(layout ? reader.Read(row, *layout)
                                     : reader.Read(cells, columns, headed));
    } catch (const Refusal& refusal) {
      reading.refusal = refusal;
      break;
    }
  }
  return reading;
}

}  // namespace

std::vector<GivenResult> ReadScoresFile(std::string_view csv, const std::string& fileName,
                                        const PoolData& pool, const common::ShownNames& names) {
  std::vector<common::CsvRow> rows;
  try {
    rows = common::ReadCsv(csv);
  } catch (const common::CsvSyntaxError& failure) {
    throw Refusal(fileName + ", row " + std::to_string(failure.row()) + ", column " +
                  common::ColumnLetters(failure.column()) + ": " + failure.what());
  }
  // Teams named as shown become the module's names, which the lookups below go by.
  for (common::CsvRow& row : rows) {
    for (std::string& cell : row.cells) {
      const std::string trimmed = common::Trimmed(cell);
      if (std::string spelt = names.ModuleSpelling(trimmed); spelt != trimmed) cell = spelt;
    }
  }
  // The first row that is not blank is a header when it names nothing of the pool.
  size_t first = 0;
  while (first < rows.size() && common::IsBlankRow(rows[first])) ++first;
  std::optional<Layout> layout;
  bool headed = false;
  if (first < rows.size()) {
    std::vector<std::string> cells;
    for (int column = 1; column <= static_cast<int>(rows[first].cells.size()); ++column) {
      cells.push_back(common::TrimmedCell(rows[first], column));
    }
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    headed = std::none_of(cells.begin(), cells.end(),
                          [&](const std::string& cell) { return NamesSomething(pool, cell); });
    if (headed) {
      layout = LayoutOfHeadings(cells);
      // Headings that say nothing of how to read a row leave the rows to their forms.
      if (layout && !layout->Readable()) layout.reset();
      ++first;
    }
  }
  Reading reading = ReadRows(rows, first, pool, fileName, layout ? &*layout : nullptr, headed);
  if (reading.refusal && layout) {
    // Headings over rows of the forms without them ("Home,Points,Away,Points" over rows of
    // TEAM,TEAM,POINTS,POINTS too) are read as the forms when the headings do not read them;
    // when neither does, the reading that got further tells why.
    Reading asForms = ReadRows(rows, first, pool, fileName, nullptr, headed);
    if (!asForms.refusal || asForms.given.size() > reading.given.size()) reading = asForms;
  }
  if (reading.refusal) throw *reading.refusal;
  if (reading.given.empty()) {
    throw Refusal(fileName + " holds no game's result: " + (layout ? kHeadingForms : kRowForms));
  }
  return reading.given;
}

}  // namespace scorvane::weekops
