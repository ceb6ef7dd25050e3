#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/refusal.h"
#include "common/shown_names.h"
#include "pool/pool_data.h"
#include "scoring/result_changes.h"

namespace scorvane::weekops {

// The week operations refuse a request the pool's files do not allow (no such game, nothing to
// undo, files that disagree) with a Refusal whose subject is the pool; file failures are
// NumberedError.

// One line a stored result, in the order stored, the teams by the names to show: "game 3:
// Jacksonville Jaguars defeated Tennessee Titans", "game 4: Bears tied with Lions".
std::vector<std::string> StoredResultLines(const PoolData& pool, const common::ShownNames& names);

}  // namespace scorvane::weekops
