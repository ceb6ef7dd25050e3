#include "chances/chances_odds.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "base/cp437.h"
#include "chances/chances_report.h"
#include "setup/csv_reader.h"

namespace scorvane::chances {

namespace {

std::string Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

// A chance written as a fraction (0.62, .62, 1) or a percentage (62%, 62.5 %).
std::optional<double> Chance(const std::string& cell) {
  std::string text = Trimmed(cell);
  double scale = 1;
  if (!text.empty() && text.back() == '%') {
    text = Trimmed(std::string_view(text).substr(0, text.size() - 1));
    scale = 100;
  }
  double value = 0;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, value);
  if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
  value /= scale;
  if (!(value >= 0 && value <= 1)) return std::nullopt;
  return value;
}

// The game (from 1) a cell names: its number, or a team's name or short name; 0 when none.
int GameNamed(const ChancesPool& pool, const std::string& cell) {
  const std::string text = Trimmed(cell);
  const PoolData& data = pool.pool;
  const int games = GameCount(data.teamCount);
  int number = 0;
  auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (!text.empty() && failure == std::errc() && stop == text.data() + text.size()) {
    return number >= 1 && number <= games ? number : 0;
  }
  for (int team = 1; team <= data.teamCount && team <= kMaxTeams; ++team) {
    if (SameText(text, Cp437TextToUtf8(data.teamName[static_cast<size_t>(team)])) ||
        SameText(text, Cp437TextToUtf8(data.teamShortName[static_cast<size_t>(team)]))) {
      return (team + 1) / 2;
    }
  }
  return 0;
}

}  // namespace

OddsFile ReadOddsFile(std::string_view csv, const std::string& fileName, const ChancesPool& pool,
                      bool withTies) {
  std::vector<setup::CsvRow> rows;
  try {
    rows = setup::ReadCsv(csv);
  } catch (const setup::CsvSyntaxError& failure) {
    throw std::runtime_error(fileName + ", row " + std::to_string(failure.row()) + ": " +
                             failure.what());
  }
  const std::vector<int>& open = pool.openGames;
  OddsFile file;
  file.odds.resize(open.size());
  std::vector<bool> given(open.size(), false);
  bool first = true;
  for (const setup::CsvRow& row : rows) {
    std::vector<std::string> cells = row.cells;
    while (!cells.empty() && Trimmed(cells.back()).empty()) cells.pop_back();
    if (cells.empty()) continue;
    auto problem = [&](const std::string& what) {
      return std::runtime_error(fileName + ", row " + std::to_string(row.number) + ": " + what);
    };
    const int game = GameNamed(pool, cells[0]);
    const bool header = first && game == 0 && (cells.size() < 2 || !Chance(cells[1]));
    first = false;
    if (header) continue;
    if (game == 0) throw problem("\"" + Trimmed(cells[0]) + "\" is no game of the pool");
    auto at = std::find(open.begin(), open.end(), game);
    if (at == open.end()) throw problem("game " + std::to_string(game) + " has a result already");
    auto index = static_cast<size_t>(at - open.begin());
    if (given[index]) throw problem("game " + std::to_string(game) + " comes twice");
    given[index] = true;
    if (cells.size() < 2) throw problem("no chance for game " + std::to_string(game));
    if (cells.size() > (withTies ? 3u : 2u)) {
      throw problem(withTies ? "more than a game and two chances"
                             : "a chance of a tie, but ties are not counted (--ties)");
    }
    std::optional<double> firstWins = Chance(cells[1]);
    std::optional<double> tie = cells.size() > 2 ? Chance(cells[2]) : std::optional<double>(0.0);
    if (!firstWins || !tie) {
      throw problem("\"" + Trimmed(cells[firstWins ? 2 : 1]) +
                    "\" is not a chance from 0 to 1 (or 0% to 100%)");
    }
    if (*firstWins + *tie > 1 + 1e-9) throw problem("the chances add up to more than 1");
    file.odds[index] = {*firstWins, std::max(0.0, 1 - *firstWins - *tie), *tie};
  }
  for (size_t g = 0; g < open.size(); ++g) {
    if (!given[g]) {
      file.odds[g] = {0.5, 0.5, 0};
      file.missing.push_back(open[g]);
    }
  }
  return file;
}

}  // namespace scorvane::chances
