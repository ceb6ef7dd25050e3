#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chances/chances.h"
#include "chances/chances_pool.h"

namespace scorvane::chances {

// The odds file: comma-separated values as a spreadsheet saves them, a row per game without a
// result: the game (its number, or the name or short name of either of its teams), the chance
// that its first (odd-numbered) team wins, and with ties optionally the chance of a tie (0 when
// not given); each a fraction or a percentage. A first row that names no game is a header;
// blank rows are skipped.
//   game,first team wins,tie
//   7,62%,5%
//   Harbor Gulls,0.4
struct OddsFile {
  std::vector<GameOdds> odds;  // per game without a result, in the order of pool.openGames
  std::vector<int> missing;    // the games (from 1) the file gives no odds for: 50/50
};

// Reads the file's bytes against the pool; `fileName` names it in messages. Throws
// Refusal naming the file and row ("odds.csv, row 3: ...") for a game that is not
// the pool's, has a result already or comes twice, a chance that is not a number from 0 to 1 (0%
// to 100%), chances that add up to more than 1, and a tie column without ties.
OddsFile ReadOddsFile(std::string_view csv, const std::string& fileName, const ChancesPool& pool,
                      bool withTies);

}  // namespace scorvane::chances
