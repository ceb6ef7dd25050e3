#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/refusal.h"
#include "pool/pool_data.h"

namespace scorvane::weekops {

// The week operations refuse a request the pool's files do not allow (no such game, nothing to
// undo, files that disagree) with a Refusal whose subject is the pool; file failures are
// NumberedError.

// The totals and the order after ResultLog entries 1 to `games`, reached as the results update
// reaches them: from zero totals, each game applied and the standings sorted after it.
// standingsOrder is filled from the sorted keys, as storing fills it.
std::unique_ptr<StandingsTable> ReplayStandings(const PoolData& pool, int games);

// Team t's name for the terminal, or "team t" when the pool has no such team.
std::string TeamLabel(const PoolData& pool, int team);

// A stored result in words: "BEARS defeated LIONS", or "BEARS tied with LIONS" (the first team
// being the one entered), as the results list shows it.
std::string DescribeResult(const PoolData& pool, const ResultEntry& result);

// One line a stored result, in the order stored: "game 3: BEARS defeated LIONS".
std::vector<std::string> StoredResultLines(const PoolData& pool);

}  // namespace scorvane::weekops
