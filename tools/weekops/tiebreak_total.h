#pragma once

#include <string>

#include "pool/file_system.h"

namespace scorvane::weekops {

// Records the total points of the week's last game in the pool's NAME.TIE (pool/tiebreak_file.h),
// replacing one recorded before, under the pool's lock (PoolInUse while another program has the
// pool open) and after a store cut short is finished or undone. Refusal when the pool has no
// tiebreaker (its picks file had no column of guesses) or the total lies outside 0 to
// kMaxTiebreakTotal.
void RecordTiebreakTotal(FileSystem& files, const std::string& poolName, int total);

}  // namespace scorvane::weekops
