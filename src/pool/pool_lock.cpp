#include "pool/pool_lock.h"

#include <utility>

namespace scorvane {

std::string PoolInUseMessage(const std::string& poolName) {
  return poolName + " is open in another program";
}

PoolInUse::PoolInUse(std::string poolName, int location)
    : NumberedError(error::kWriteProtected, location, PoolInUseMessage(poolName)),
      poolName_(std::move(poolName)) {}

PoolLock LockPool(FileSystem& files, const std::string& poolName, int location) {
  std::unique_ptr<FileLock> lock = files.TryLock(kPoolLockFile, location);
  if (lock == nullptr) throw PoolInUse(poolName, location);
  return PoolLock(std::move(lock));
}

}  // namespace scorvane
