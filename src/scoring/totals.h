#pragma once

#include "pool/pool_data.h"

namespace scorvane {

// 1 + 2 + ... + gameCount: what a participant scores with every pick right.
std::int16_t MaxTotal(int teamCount);

// Applies ResultLog entry `game` to every participant's totals and builds every standings key.
// Reads standings.maxTotal. Allocates nothing.
void ApplyGameResult(const PoolData& pool, StandingsTable& standings, int game, bool tie);

}  // namespace scorvane
