#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chances/chances.h"
#include "common/shown_names.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"
#include "pool/tiebreak_file.h"

namespace scorvane::chances {

// The games of a pool without a result, and the analysis's input over them.
struct OpenGames {
  std::vector<int> games;  // numbers (from 1), in game order
  ChancesInput input;
};

// From a pool in memory and its totals: each participant's points scored and, per game without a
// result, what either team's win would give them (the pool's pick values, as the module scores
// them). Throws Refusal naming the participant and the game when the analysis cannot
// take them (see CheckChancesInput).
OpenGames OpenGamesOf(const PoolData& pool, const StandingsTable& standings);

// A pool as the module has it between two stored results, and the games left to analyse.
struct ChancesPool {
  PoolData pool;
  common::ShownNames names;              // the names to show: as given, where the pool keeps them
  std::optional<Tiebreaker> tiebreaker;  // NAME.TIE, when the pool has one
  StandingsTable standings;    // pointsScored of every participant; all 0 before the first game
  std::vector<int> openGames;  // numbers (from 1) of the games without a result
  ChancesInput input;
};

// Reads poolName.CUR and .DAT and, once a game has been played, .RES and .STA, and NAME.NAM and
// NAME.TIE when there are, through the one path of a stored pool; writes nothing. Files that do
// not load throw PoolFileError (a NumberedError) naming the file; stored results that are not
// games of the pool, and a pool that the analysis cannot take (see CheckChancesInput), throw
// Refusal saying what is wrong.
std::unique_ptr<ChancesPool> LoadChancesPool(FileReader& files, const std::string& poolName);

}  // namespace scorvane::chances
