/*
 * Takes the pool folder's lock through the FileSystem; LockPool builds on TryLockPool and turns a
 * lock that is not held into PoolInUse.
 */
#include "pool/pool_lock.h"

#include <utility>

namespace scorvane {

std::string PoolInUseMessage(const std::string& poolName) {
  return poolName + " is open in another program";
}

// The base class is built first, so the message reads poolName before it is moved away.
PoolInUse::PoolInUse(std::string poolName, int location)
    : NumberedError(error::kWriteProtected, location, PoolInUseMessage(poolName)),
      poolName_(std::move(poolName)) {}

PoolLock TryLockPool(FileSystem& files, int location) {
  return PoolLock(files.TryLock(kPoolLock, location));
}

PoolLock LockPool(FileSystem& files, const std::string& poolName, int location) {
  PoolLock lock = TryLockPool(files, location);
  if (!lock.held()) throw PoolInUse(poolName, location);
  return lock;
}

}  // namespace scorvane
