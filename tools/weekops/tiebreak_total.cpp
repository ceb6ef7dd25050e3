#include "weekops/tiebreak_total.h"

#include "base/error_locations.h"
#include "base/refusal.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "tiebreak/tiebreak_file.h"

namespace scorvane::weekops {

void RecordTiebreakTotal(FileSystem& files, const std::string& poolName, int total) {
  if (total < 0 || total > tiebreak::kMaxTiebreakTotal) {
    throw Refusal("the total " + std::to_string(total) + " is not a whole number from 0 to " +
                  std::to_string(tiebreak::kMaxTiebreakTotal));
  }
  // The guesses change only while no other program writes the pool.
  PoolLock lock = LockPool(files, poolName, location::kTiebreakLock);
  PoolData pool;
  pool.poolName = poolName;
  LoadCurrent(files, pool);
  std::optional<tiebreak::Tiebreaker> tiebreaker =
      tiebreak::LoadTiebreaker(files, poolName, pool.participantCount);
  if (!tiebreaker) {
    throw Refusal("the pool " + poolName +
                  " has no tiebreaker; its picks file had no last column \"Tiebreaker\" when it "
                  "was created");
  }
  tiebreaker->actualTotal = total;
  tiebreak::StoreTiebreaker(files, poolName, *tiebreaker);
}

}  // namespace scorvane::weekops
