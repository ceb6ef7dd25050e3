#include "chances/chances_odds.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/refusal.h"
#include "chances/chances_report.h"
#include "common/csv_reader.h"
#include "common/team_named.h"
#include "common/text.h"

namespace scorvane::chances {

namespace {

using common::Trimmed;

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

}  // namespace

OddsFile ReadOddsFile(std::string_view csv, const std::string& fileName, const ChancesPool& pool,
                      bool withTies) {
  std::vector<common::CsvRow> rows;
  try {
    rows = common::ReadCsv(csv);
  } catch (const common::CsvSyntaxError& failure) {
    throw Refusal(fileName + ", row " + std::to_string(failure.row()) + ": " +
                             failure.what());
  }
  const std::vector<int>& open = pool.openGames;
  OddsFile file;
  file.odds.resize(open.size());
  std::vector<bool> given(open.size(), false);
  bool first = true;
  for (const common::CsvRow& row : rows) {
    std::vector<std::string> cells = row.cells;
    while (!cells.empty() && Trimmed(cells.back()).empty()) cells.pop_back();
    if (cells.empty()) continue;
    auto problem = [&](const std::string& what) {
      return Refusal(fileName + ", row " + std::to_string(row.number) + ": " + what);
    };
    const std::string named = Trimmed(cells[0]);
    const common::GameLookup lookup = common::GameNamed(pool.pool, named);
    const int game = lookup.game;
    const bool header = first && game == 0 && (cells.size() < 2 || !Chance(cells[1]));
    first = false;
    if (header) continue;
    if (lookup.ambiguous) throw problem(common::AmbiguityText(pool.pool, named, lookup));
    if (game == 0) throw problem("\"" + named + "\" is no game of the pool");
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
