#pragma once

#include <string>

#include "common/csv_writer.h"
#include "export/season.h"

namespace scorvane::exporting {

// What a season's export consists of: season.html, and season.csv (common/csv_writer.h).
std::string SeasonPage(const Season& season);
// Place, name, the points of each week (a dash for a week the participant was not in), total,
// weeks played, weeks won, the dropped weeks, and the winnings when the weeks have prizes.
std::string SeasonCsv(const Season& season, const common::CsvStyle& style = {});

// "Week 3", or "Week 3 (in play)" for a week not finished.
std::string WeekHeading(const Season& season, size_t week);

// What stands for a week a participant was not in: an en dash, which no spreadsheet reads as a
// formula or a number.
inline constexpr const char* kNotInWeek = "\u2013";

}  // namespace scorvane::exporting
