#pragma once

#include "pool/pool_data.h"

namespace scorvane {

// 1 + 2 + ... + gameCount: what a participant scores with every pick right.
std::int16_t MaxTotal(int teamCount);

// Applies ResultLog entry `game` to every participant's totals and builds every standings key.
// Reads standings.maxTotal. Allocates nothing.
void ApplyGameResult(const PoolData& pool, StandingsTable& standings, int game, bool tie);

// The totals before the first game: nothing scored or lost, every best possible total
// standings.maxTotal, and every standings key built as ApplyGameResult builds it, so that the
// keys sorted stand in the order of equal totals. Allocates nothing once the keys have their
// usual length.
void SetTotalsBeforeFirstGame(const PoolData& pool, StandingsTable& standings);

}  // namespace scorvane
