#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chances/chances.h"
#include "chances/chances_pool.h"
#include "common/csv_writer.h"
#include "common/winners.h"

namespace scorvane::chances {

// A table for the terminal, its lines at most `width` characters: every participant with their
// best and worst place and the chances of finishing first, second and third (alone and shared;
// with the numbers of outcomes where the width has room); then, for each participant who can
// still finish first, the results they need and the games that make no difference to them. Best
// chances first. The heading says whether
// the chances come from game odds (from the file named oddsName, followed by the lines oddsAsRead
// that say how it was read) or from equally likely outcomes.
// Once every game has its result, the final places instead, and who won by which rule (winners).
std::string ChancesTable(const ChancesPool& pool, const ChancesResult& result,
                         const std::string& oddsName = {},
                         const std::vector<std::string>& oddsAsRead = {}, size_t width = 80,
                         const common::Winners& winners = {});

// The same figures as a spreadsheet file (common/csv_writer.h; the percentages are the chances)
// with a header row, one row per participant in participant order.
std::string ChancesCsv(const ChancesPool& pool, const ChancesResult& result,
                       const common::CsvStyle& style = {});

}  // namespace scorvane::chances
