#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/refusal.h"
#include "pool/pool_data.h"
#include "scoring/result_changes.h"

namespace scorvane::weekops {

// The week operations refuse a request the pool's files do not allow (no such game, nothing to
// undo, files that disagree) with a Refusal whose subject is the pool; file failures are
// NumberedError.

// One line a stored result, in the order stored: "game 3: BEARS defeated LIONS".
std::vector<std::string> StoredResultLines(const PoolData& pool);

}  // namespace scorvane::weekops
