/*
 * Writes the season as one CSV table, a header and then a line per row in the order BuildSeason
 * left them. The header and the rows are built separately, so a column added to one needs its
 * match at the same position in the other.
 */
#include "export/season_files.h"

namespace scorvane::exporting {

std::string SeasonCsv(const Season& season, const common::CsvStyle& style) {
  common::CsvWriter csv(style);
  std::vector<std::string> header = {"Place", "Name"};
  for (size_t w = 0; w < season.weeks.size(); ++w) header.push_back(WeekHeading(season, w));
  for (const char* title : {"Total", "Weeks played", "Weeks won", "Dropped weeks"}) {
    header.emplace_back(title);
  }
  if (season.money) header.push_back("Winnings (" + season.money->sign + ")");
  csv.TextRow(header);
  for (const SeasonRow& row : season.rows) {
    csv.Number(row.place).Text(row.name);
    std::string dropped;
    for (size_t w = 0; w < season.weeks.size(); ++w) {
      // A week missed leaves its cell empty: a number column holds numbers or nothing.
      if (row.points[w]) {
        csv.Number(*row.points[w]);
      } else {
        csv.Text("");
      }
      if (row.dropped[w]) dropped += (dropped.empty() ? "" : ", ") + WeekHeading(season, w);
    }
    csv.Number(row.total).Number(row.weeksPlayed).Number(row.weeksWon).Text(dropped);
    // The header holds the currency's sign, so the cell stays a bare number: 12500 cents give 125.
    if (season.money) csv.Number(MoneyNumber(row.winningsCents));
    csv.EndRow();
  }
  return csv.bytes();
}

}  // namespace scorvane::exporting
