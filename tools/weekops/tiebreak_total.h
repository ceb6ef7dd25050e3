#pragma once

#include <string>

#include "pool/file_system.h"
#include "pool/store_transaction.h"
#include "pool/stored_pool.h"

namespace scorvane::weekops {

// Records the total points of the week's last game in the pool's NAME.TIE (pool/tiebreak_file.h),
// replacing one recorded before, under the pool's lock (PoolInUse while another program has the
// pool open). Refusal when the pool has no tiebreaker (its picks file had no column of guesses)
// or the total lies outside 0 to kMaxTiebreakTotal. The pool's journal tells the total before and
// after, with the reason.
void RecordTiebreakTotal(FileSystem& files, const std::string& poolName, int total,
                         const std::string& reason = {});

// NAME.TIE as recording the total makes it, for a pool opened to change with its tiebreaker
// read; the same refusals.
FileReplacement TiebreakTotalFile(const StoredPool& opened, int total);
// What recording the total changes, in the journal's words: "the last game's total points: 41,
// was 38" (or "none recorded before").
std::string TiebreakTotalChange(const StoredPool& opened, int total);

}  // namespace scorvane::weekops
