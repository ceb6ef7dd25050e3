#pragma once

#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// 1 + 2 + ... + gameCount: what a participant scores with every pick right.
std::int16_t MaxTotal(int teamCount);

// Fills every participant's totals from the standings file (.STA), or sets them to 0 when no game
// is stored. The participant number of each record decides the row.
void LoadStoredTotals(FileSystem& files, const PoolData& pool, StandingsTable& standings);

// Applies ResultLog entry `game` to every participant's totals and builds every standings key.
// Reads standings.maxTotal. Allocates nothing.
void ApplyGameResult(const PoolData& pool, StandingsTable& standings, int game, bool tie);

}  // namespace scorvane
