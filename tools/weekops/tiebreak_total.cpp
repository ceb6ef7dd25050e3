#include "weekops/tiebreak_total.h"

#include "base/error_locations.h"
#include "base/refusal.h"
#include "pool/stored_pool.h"

namespace scorvane::weekops {

void RecordTiebreakTotal(FileSystem& files, const std::string& poolName, int total) {
  if (total < 0 || total > kMaxTiebreakTotal) {
    throw Refusal("the total " + std::to_string(total) + " is not a whole number from 0 to " +
                  std::to_string(kMaxTiebreakTotal));
  }
  // The guesses change only while no other program writes the pool.
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = false, .tiebreaker = true},
                                       location::kTiebreakLock);
  std::optional<Tiebreaker>& tiebreaker = opened.tiebreaker;
  if (!tiebreaker) {
    throw Refusal("the pool " + poolName +
                  " has no tiebreaker; its picks file had no last column \"Tiebreaker\" when it "
                  "was created");
  }
  tiebreaker->actualTotal = total;
  CommitPoolChange(files,
                   {poolName, {{TiebreakFileName(poolName), TiebreakFileBytes(*tiebreaker)}}},
                   location::kTiebreakStore);
}

}  // namespace scorvane::weekops
