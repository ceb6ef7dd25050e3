/*
 * Puts the actual total into a pool's tiebreak file and tells the change in its journal.
 * RecordTiebreakTotal checks the total, opens the pool under its lock and passes the new file and
 * the journal's words to one commit, both made from the same opened state.
 */
#include "weekops/tiebreak_total.h"

#include "base/error_locations.h"
#include "base/refusal.h"

namespace scorvane::weekops {

namespace {

void CheckTotal(int total) {
  if (total < 0 || total > kMaxTiebreakTotal) {
    throw Refusal("the total " + std::to_string(total) + " is not a whole number from 0 to " +
                  std::to_string(kMaxTiebreakTotal));
  }
}

}  // namespace

FileReplacement TiebreakTotalFile(const StoredPool& opened, int total) {
  CheckTotal(total);
  const std::string& poolName = opened.pool->poolName;
  if (!opened.tiebreaker) {
    throw Refusal("the pool " + poolName +
                  " has no tiebreaker; its picks file had no last column \"Tiebreaker\" when it "
                  "was created");
  }
  // A copy, so opened keeps the old total for TiebreakTotalChange to report.
  Tiebreaker recorded = *opened.tiebreaker;
  recorded.actualTotal = total;
  return {TiebreakFileName(poolName), TiebreakFileBytes(recorded)};
}

std::string TiebreakTotalChange(const StoredPool& opened, int total) {
  // The reference keeps the conditional's temporary alive. A recorded 0 is still a value and reads
  // "was 0".
  const std::optional<int>& was = opened.tiebreaker ? opened.tiebreaker->actualTotal : std::nullopt;
  return "the last game's total points: " + std::to_string(total) + ", " +
         (was ? "was " + std::to_string(*was) : std::string("none recorded before"));
}

void RecordTiebreakTotal(FileSystem& files, const std::string& poolName, int total,
                         const std::string& reason) {
  // Refuses a bad total before the lock is taken; TiebreakTotalFile checks again for callers that
  // use it directly.
  CheckTotal(total);
  // The guesses change only while no other program writes the pool.
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = false, .tiebreaker = true},
                                       location::kTiebreakLock);
  CommitPoolChange(files, *opened.files,
                   {poolName,
                    {TiebreakTotalFile(opened, total)},
                    {"tiebreak", TiebreakTotalChange(opened, total), {}, reason}},
                   location::kTiebreakStore);
}

}  // namespace scorvane::weekops
