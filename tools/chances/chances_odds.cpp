/*
 * Turns an odds file into a chance of either team's win and of a tie for each open game of a pool.
 * A row's cells flow from ReadOddsFile through ParseOdds, which settles the form of the odds, to
 * RowReader, which turns that form into chances seen from the team the row names; ReadOddsFile
 * then puts them in the game's own order of first and second team. Helpers report a bad cell as
 * plain text, and the file and row are put before it where the Refusal is made. OddsAsRead and
 * MissingOddsWarning work from the finished OddsFile and put the result into words.
 */
#include "chances/chances_odds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <variant>

#include "base/cp437.h"
#include "base/refusal.h"
#include "common/csv_reader.h"
#include "common/team_named.h"
#include "common/text.h"
#include "common/utf8.h"
#include "pool/pool_data.h"

namespace scorvane::chances {

namespace {

using common::Trimmed;

// The spread a standard deviation of the margin of victory stands for.
constexpr double kSpreadDeviation = 13.86;
// A money line is never nearer 0 than even money; a spread never so far.
constexpr double kEvenMoneyLine = 100;

enum class OddsForm : std::uint8_t { kChance, kMoneyLine, kSpread };

struct OddsValue {
  OddsForm form = OddsForm::kChance;
  double value = 0;  // a chance from 0 to 1; a line or a spread with its sign
};

// How the file writes odds: where the separator is not a comma, a comma may mark decimals.
struct NumberStyle {
  char separator = ',';
  bool DecimalComma() const { return separator != ','; }
  std::string Example() const { return DecimalComma() ? "0,62" : "0.62"; }
};

// The chance a money line stands for before the bookmaker's margin is taken out.
double ImpliedChance(double line) {
  // Both branches meet at even money: -100 gives 100/200 and +100 gives 100/200. A long shot of
  // +900 gives 100/1000 = 0.1.
  return line < 0 ? -line / (-line + kEvenMoneyLine) : kEvenMoneyLine / (line + kEvenMoneyLine);
}

// What to write instead of a value that is no odds.
std::string OddsForms(const NumberStyle& style) {
  return "write a chance (" + style.Example() +
         " or 62%), money lines with their signs (-150 and +130) or a point spread with its "
         "sign (-7)";
}

// A cell of odds in one of the forms of chances_odds.h, or what is wrong with it.
std::variant<OddsValue, std::string> ParseOdds(const std::string& cell, const NumberStyle& style) {
  std::string text = Trimmed(cell);
  const std::string quoted = common::QuotedInput(text);
  // PK has neither digits nor a sign, so it is answered before the number parsing below, which
  // would refuse it.
  if (common::SameIgnoringCase(text, "PK")) return OddsValue{OddsForm::kSpread, 0};
  // Stays 0 when the cell has no sign; that is what tells a chance from a line or a spread further
  // down.
  int sign = 0;
  constexpr std::string_view kMinusSign = "\u2212";  // as web pages print a minus
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    sign = text[0] == '+' ? 1 : -1;
    text.erase(0, 1);
  } else if (text.starts_with(kMinusSign)) {
    sign = -1;
    // The printed minus takes several bytes in UTF-8, so its whole length is removed, not one
    // character.
    text.erase(0, kMinusSign.size());
  }
  const bool percent = !text.empty() && text.back() == '%';
  // Trimmed a second time for "62.5 %": the space left before the percent sign would otherwise
  // stop the number parser short of the end.
  if (percent) text = Trimmed(std::string_view(text).substr(0, text.size() - 1));
  if (text.find(',') != std::string::npos) {
    if (!style.DecimalComma()) {
      // Starts again from the whole cell, as text has lost its sign and percent sign by now;
      // "62,5%" is shown back as "62.5%".
      std::string pointed = Trimmed(cell);
      std::replace(pointed.begin(), pointed.end(), ',', '.');
      return quoted +
             ": the file's fields are separated by commas, so its decimals take a "
             "point: write " +
             common::ShownInput(pointed);
    }
    std::replace(text.begin(), text.end(), ',', '.');
  }
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale, so the decimal mark is a point whatever the system's settings.
  // The fixed format leaves exponents unread: "1e2" stops at the e and is refused because stop is
  // not the end.
  auto [stop, failure] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  // The sign was taken off above, but from_chars accepts a minus of its own, so a second sign as
  // in "+-7" has to be refused here. It also reads "nan" and "inf", which the isfinite test
  // catches. The empty test comes first because text[0] is read after it.
  if (text.empty() || text[0] == '+' || text[0] == '-' || failure != std::errc() || stop != end ||
      !std::isfinite(value)) {
    return quoted + " is no odds: " + OddsForms(style);
  }
  if (percent) {
    // A negative value cannot get here, since a sign of either kind already refuses the cell; only
    // the upper bound needs a test.
    if (sign != 0 || value > 100) {
      return quoted + " is no chance: write one from 0% to 100% (or from 0 to 1)";
    }
    return OddsValue{OddsForm::kChance, value / 100};
  }
  if (sign == 0) {
    // Without a sign, 1 is certainty and 62 is refused rather than taken as 62% or as a line.
    if (value > 1) {
      return quoted + " is no chance: write one from 0 to 1 (" + style.Example() +
             ") or from 0% to 100% (62%); a money line or a point spread takes its sign "
             "(+130, -7)";
    }
    return OddsValue{OddsForm::kChance, value};
  }
  // Size alone parts the two signed forms: -150 and +100 are money lines, -7 and +99.5 are
  // spreads. The value gets its sign back here.
  return OddsValue{value >= kEvenMoneyLine ? OddsForm::kMoneyLine : OddsForm::kSpread,
                   sign * value};
}

std::string TeamName(const ChancesPool& pool, int team) { return pool.names.Team(team); }

std::string Percent(double chance) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * chance);
  return text;
}

// "game 3", "games 2, 4 and 5".
std::string GamesText(const std::vector<int>& games) {
  // An empty list would give a bare "games ", so both callers test for missing games first.
  std::string text = games.size() == 1 ? "game " : "games ";
  for (size_t i = 0; i < games.size(); ++i) {
    if (i > 0) text += i + 1 == games.size() ? " and " : ", ";
    text += std::to_string(games[i]);
  }
  return text;
}

// A row's chances of the team it names, of the other team and of a tie.
struct RowOdds {
  double team = 0;
  double other = 0;
  double tie = 0;
  std::string form;
};

// Turns one row into the chances of the team it names, of the other team and of a tie; it does not
// know which of them is the game's first team. The number of cells decides which columns were
// given, so trailing empty cells must be gone, and there must be at least two cells, the second
// already parsed. It holds references to the cells and the style and must not outlive them.
class RowReader {
 public:
  RowReader(const std::vector<std::string>& cells, const NumberStyle& style, bool withTies,
            const std::string& where)
      : cells_(cells), style_(style), withTies_(withTies), where_(where) {}

  RowOdds Read(const OddsValue& first) {
    switch (first.form) {
      case OddsForm::kChance:
        return Chances(first.value);
      case OddsForm::kMoneyLine:
        return MoneyLines(first.value);
      case OddsForm::kSpread:
        return Spread(first.value);
    }
    return {};
  }

 private:
  Refusal Problem(const std::string& what) const { return Refusal(where_ + what); }
  std::string Cell(size_t index) const { return Trimmed(cells_[index]); }
  // A cell as the row's form tells it: as it was written, cut when long.
  std::string Shown(size_t index) const { return common::ShownInput(Cell(index)); }

  RowOdds Chances(double team) const {
    // The count includes the game in column A, so three cells are a game, a chance and a tie.
    if (cells_.size() > (withTies_ ? 3u : 2u)) {
      throw Problem(withTies_ ? "more than a game and two chances"
                              : "a chance of a tie, but ties are not counted (--ties)");
    }
    double tie = 0;
    if (cells_.size() > 2) {
      std::variant<OddsValue, std::string> value = ParseOdds(cells_[2], style_);
      if (const std::string* problem = std::get_if<std::string>(&value)) throw Problem(*problem);
      if (std::get<OddsValue>(value).form != OddsForm::kChance) {
        throw Problem(common::QuotedInput(Cell(2)) + " is no chance of a tie: write " +
                      style_.Example() + " or 62%");
      }
      tie = std::get<OddsValue>(value).value;
    }
    // The small allowance lets through chances that add up to 1 on paper but land a hair above it
    // in binary. The max below then keeps the other team's chance from falling under 0.
    if (team + tie > 1 + 1e-9) throw Problem("the chances add up to more than 1");
    return {team, std::max(0.0, 1 - team - tie), tie, {}};
  }

  RowOdds MoneyLines(double team) const {
    const std::string example = std::string("-150") + style_.separator + "+130";
    if (cells_.size() < 3) {
      throw Problem("a money line needs the other team's beside it, as " + example);
    }
    // Tested before the general count, so that without ties a fourth cell is explained as a tie's
    // line. The next test is thus reached with too many cells only when ties are counted.
    if (cells_.size() > 3 && !withTies_) {
      throw Problem("a money line of a tie, but ties are not counted (--ties)");
    }
    if (cells_.size() > 4) throw Problem("more than a game and three money lines");
    // The order matters for the result: the named team's line, then the other team's from column
    // C, then the tie's from column D.
    std::vector<double> lines{team};
    for (size_t c = 2; c < cells_.size(); ++c) {
      std::variant<OddsValue, std::string> value = ParseOdds(cells_[c], style_);
      if (const std::string* problem = std::get_if<std::string>(&value)) throw Problem(*problem);
      if (std::get<OddsValue>(value).form != OddsForm::kMoneyLine) {
        throw Problem(common::QuotedInput(Cell(c)) + " is no money line: write " +
                      (c == 2 ? "the other team's" : "the tie's") + " with its sign, as +130");
      }
      lines.push_back(std::get<OddsValue>(value).value);
    }
    std::string form = "money lines " + Shown(1) + " / " + Shown(2);
    if (lines.size() > 2) form += " / " + Shown(3) + " (tie)";
    double booked = 0;
    for (double line : lines) booked += ImpliedChance(line);
    // Real lines add up to 1 or more. +150 and +130 give 0.4 + 0.43478 = 0.83478, which most
    // likely means a lost minus, while +100 and -100 give exactly 1 and pass.
    if (booked < 1 - 1e-9) {
      throw Problem("the " + form +
                    " leave the bookmaker nothing; a favourite's line takes a "
                    "minus (-150)");
    }
    std::vector<double> chances = MoneyLineChances(lines);
    return {chances[0], chances[1], chances.size() > 2 ? chances[2] : 0.0, form};
  }

  RowOdds Spread(double spread) const {
    if (cells_.size() > 2) {
      throw Problem("nothing follows a point spread (it gives no chance of a tie)");
    }
    // The other team simply gets the rest, as a spread leaves no room for a tie.
    double team = SpreadChance(spread);
    return {team, 1 - team, 0, "point spread " + Shown(1)};
  }

  const std::vector<std::string>& cells_;
  const NumberStyle& style_;
  bool withTies_;
  std::string where_;
};

}  // namespace

double SpreadChance(double spread) {
  // Half of erfc(x / sqrt 2) is the normal distribution below -x, so a negative spread gives more
  // than one half. For -7, x is -0.50505, erfc gives about 1.3865 and the chance is 0.6932.
  return 0.5 * std::erfc(spread / kSpreadDeviation / std::sqrt(2.0));
}

std::vector<double> MoneyLineChances(const std::vector<double>& lines) {
  std::vector<double> chances;
  for (double line : lines) chances.push_back(ImpliedChance(line));
  const double sum = std::accumulate(chances.begin(), chances.end(), 0.0);
  // Dividing by the sum keeps the proportions: -150, +130 and +900 stand for 0.6, 0.43478 and 0.1,
  // together 1.13478, and become 0.52874, 0.38314 and 0.08812. An empty list comes back empty.
  for (double& chance : chances) chance /= sum;
  return chances;
}

namespace {

// Where among the pool's open games the game is that a row's first cell names (`named`, found
// as `lookup`), marked as given; refused when it is no game, both teams of one, a game with a
// result or one given before.
size_t OpenGameOfRow(const ChancesPool& pool, const std::string& named,
                     const common::GameLookup& lookup, std::vector<bool>& given,
                     const std::string& where) {
  auto problem = [&](const std::string& what) { return Refusal(where + what); };
  const int game = lookup.game;
  // Tested before the game number, so that an unclear name gets its own message whatever number
  // the lookup holds.
  if (lookup.ambiguous) throw problem(common::AmbiguityText(pool.pool, named, lookup));
  if (game == 0) {
    throw problem(common::QuotedInput(named) + " is no game of the pool" +
                  common::SuggestionText(pool.pool, common::NearestTeams(pool.pool, named)));
  }
  // With both teams named there is no telling whose odds column B gives. A number has no such
  // doubt, as it stands for the first team.
  if (!lookup.number && lookup.named.size() > 1) {
    throw problem(common::QuotedInput(named) + " names both teams of game " + std::to_string(game) +
                  "; write the game's number (the odds are then its first team's)");
  }
  const std::vector<int>& open = pool.openGames;
  auto at = std::find(open.begin(), open.end(), game);
  if (at == open.end()) throw problem("game " + std::to_string(game) + " has a result already");
  // The position in openGames also indexes given and the odds of the OddsFile, so the three must
  // keep the same order and length.
  auto index = static_cast<size_t>(at - open.begin());
  // The mark belongs to the game, not to the spelling: a row for "1" and a later one for its
  // second team's name collide here.
  if (given[index]) throw problem("game " + std::to_string(game) + " comes twice");
  given[index] = true;
  return index;
}

}  // namespace

OddsFile ReadOddsFile(std::string_view csv, const std::string& fileName, const ChancesPool& pool,
                      bool withTies) {
  // One style serves the whole file: the separator also decides whether a decimal comma is
  // accepted and how examples in messages are written.
  const NumberStyle style{common::FindSeparator(csv, common::SeparatorTie::kNotComma)};
  std::vector<common::CsvRow> rows;
  try {
    rows = common::ReadCsv(csv, style.separator);
  } catch (const common::CsvSyntaxError& failure) {
    throw Refusal(fileName + ", row " + std::to_string(failure.row()) + ": " + failure.what());
  }
  const std::vector<int>& open = pool.openGames;
  OddsFile file;
  file.odds.resize(open.size());
  std::vector<bool> given(open.size(), false);
  bool first = true;
  for (const common::CsvRow& row : rows) {
    // Copied so that empty cells at the end can be dropped. A row saved as "1;0.62;;" then counts
    // two cells and is not refused for having too many.
    std::vector<std::string> cells = row.cells;
    while (!cells.empty() && Trimmed(cells.back()).empty()) cells.pop_back();
    if (cells.empty()) continue;
    const std::string where = fileName + ", row " + std::to_string(row.number) + ": ";
    auto problem = [&](const std::string& what) { return Refusal(where + what); };
    // A team named as shown where the module's files hold it otherwise is looked up by theirs.
    const std::string named = pool.names.ModuleSpelling(Trimmed(cells[0]));
    const common::GameLookup lookup = common::GameNamed(pool.pool, named);
    const int game = lookup.game;
    // Parsed before the game is checked, because the header test needs to know whether column B
    // holds odds. A missing column B leaves an empty problem text, which is never shown: the row
    // is either a header or refused below for having no odds.
    std::variant<OddsValue, std::string> odds =
        cells.size() < 2 ? std::string() : ParseOdds(cells[1], style);
    // A heading may well be part of a team's name.
    const bool header =
        first && (game == 0 || lookup.byPart) && !std::holds_alternative<OddsValue>(odds);
    // Cleared by the first row that is not blank, header or not, so a second heading is refused as
    // no game.
    first = false;
    if (header) continue;
    // The game is checked before the odds, so a row wrong in both is refused for its game.
    const size_t index = OpenGameOfRow(pool, named, lookup, given, where);
    if (cells.size() < 2) throw problem("no odds for game " + std::to_string(game));
    if (const std::string* wrong = std::get_if<std::string>(&odds)) throw problem(*wrong);
    const int team = lookup.number ? FirstTeamOf(game) : lookup.named.front();
    RowOdds read = RowReader(cells, style, withTies, where).Read(std::get<OddsValue>(odds));
    const bool firstTeam = team == FirstTeamOf(game);
    // Swaps the chances when the row names the second team: 0.25 for team 2 of game 1 is stored as
    // 0.75 for the first team and 0.25 for the second.
    file.odds[index] = {firstTeam ? read.team : read.other, firstTeam ? read.other : read.team,
                        read.tie};
    file.rows.push_back({row.number, game, team, file.odds[index], read.form});
  }
  for (size_t g = 0; g < open.size(); ++g) {
    if (!given[g]) {
      file.odds[g] = {0.5, 0.5, 0};
      file.missing.push_back(open[g]);
    }
  }
  return file;
}

std::vector<std::string> OddsAsRead(const ChancesPool& pool, const OddsFile& file,
                                    const std::string& fileName, size_t width) {
  std::vector<std::string> lines{"Odds as read from " + fileName + ":"};
  for (const OddsRowRead& row : file.rows) {
    const bool firstTeam = row.team == FirstTeamOf(row.game);
    const int other = Opponent(row.team);
    // Undoes the swap made on reading, so that the operator sees the named team first, as in the
    // file.
    const double teamWins = firstTeam ? row.odds.firstTeamWins : row.odds.secondTeamWins;
    const double otherWins = firstTeam ? row.odds.secondTeamWins : row.odds.firstTeamWins;
    std::string line = "  row " + std::to_string(row.row) + ": game " + std::to_string(row.game) +
                       ", " + TeamName(pool, row.team) + " " + Percent(teamWins) + ", " +
                       TeamName(pool, other) + " " + Percent(otherWins);
    if (row.odds.tie > 0) line += ", a tie " + Percent(row.odds.tie);
    if (!row.form.empty()) {
      const std::string form = "(" + row.form + ")";
      // Counted in characters, not bytes, as names may hold letters of several bytes; the 1 is the
      // space between. When the form does not fit, the row's line is stored at once and the form
      // becomes the line stored below.
      if (common::CharacterCount(line) + 1 + common::CharacterCount(form) <= width) {
        line += " " + form;
      } else {
        lines.push_back(line);
        line = "    " + form;
      }
    }
    lines.push_back(line);
  }
  if (!file.missing.empty())
    lines.push_back("  50/50, not in the file: " + GamesText(file.missing));
  return lines;
}

std::string MissingOddsWarning(const OddsFile& file, const std::string& fileName) {
  if (file.missing.empty()) return {};
  return fileName + " gives no odds for " + GamesText(file.missing) +
         (file.missing.size() == 1 ? "; it counts 50/50." : "; they count 50/50.");
}

}  // namespace scorvane::chances
