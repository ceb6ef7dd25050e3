#pragma once

#include <memory>
#include <string>

#include "base/error.h"
#include "pool/file_system.h"

namespace scorvane {

// One writer per pool folder at a time. The module holds this lock from start-up to its end, and
// every command that changes a pool's files holds it while it works; commands that only read take
// none. It is the system's advisory lock on the pool's folder itself, so a program that ends in
// any way, a kill included, leaves the pool free, and no file removed, replaced or planted in the
// folder can take it from its holder (a POOL.LCK that earlier versions left means nothing). The
// lock covers the folder rather than one pool name, since the pools of a folder share the
// hand-over file TRANSFER and the store's marker STORE.JNL.
inline constexpr const char* kPoolLock = ".";

// What a program refused by the lock tells the operator: "OFFICE is open in another program".
std::string PoolInUseMessage(const std::string& poolName);

// The pool's folder is locked by another program: error 70 (access refused by a lock).
class PoolInUse : public NumberedError {
 public:
  PoolInUse(std::string poolName, int location);
  const std::string& poolName() const { return poolName_; }
  std::string message() const { return PoolInUseMessage(poolName_); }

 private:
  std::string poolName_;
};

// The pool's lock while this object lives (or until Release).
class PoolLock {
 public:
  PoolLock() = default;  // holds nothing
  explicit PoolLock(std::unique_ptr<FileLock> lock) : lock_(std::move(lock)) {}
  bool held() const { return lock_ != nullptr; }
  void Release() { lock_.reset(); }

 private:
  std::unique_ptr<FileLock> lock_;
};

// Takes the lock of the folder's pool without waiting: the lock of the folder itself, which no
// file removed, replaced or planted in it can take away. poolName is only for the message.
// Throws PoolInUse when another program holds it, NumberedError (at location) when the folder
// cannot be locked. A program that starts the module must release the lock
// first: the module takes it itself.
[[nodiscard]] PoolLock LockPool(FileSystem& files, const std::string& poolName, int location);

// The same without the throw for a lock held elsewhere: a PoolLock that holds nothing then, for a
// caller that refuses in words of its own.
[[nodiscard]] PoolLock TryLockPool(FileSystem& files, int location);

}  // namespace scorvane
