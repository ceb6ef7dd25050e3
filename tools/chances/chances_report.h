#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chances/chances.h"
#include "chances/chances_pool.h"
#include "common/csv_writer.h"

namespace scorvane::chances {

// A table for the terminal: every participant with the outcomes in which they finish first,
// second and third (alone and shared, with percentages), their best and worst place, the
// eliminated marked; then, for each participant who can still finish first, the results they
// need and the games that do not matter to them. Best chances first. The heading says whether
// the chances come from game odds (from the file named oddsName, followed by the lines oddsAsRead
// that say how it was read) or from equally likely outcomes.
std::string ChancesTable(const ChancesPool& pool, const ChancesResult& result,
                         const std::string& oddsName = {},
                         const std::vector<std::string>& oddsAsRead = {});

// The same figures as a spreadsheet file (common/csv_writer.h; the percentages are the chances)
// with a header row, one row per participant in participant order.
std::string ChancesCsv(const ChancesPool& pool, const ChancesResult& result,
                       const common::CsvStyle& style = {});

}  // namespace scorvane::chances
