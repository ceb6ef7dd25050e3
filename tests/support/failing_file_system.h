#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pool/file_system.h"
#include "pool/memory_file_system.h"
#include "support/forwarding_file_system.h"

namespace scorvane::testing {

// The memory disk a FailingFileSystem owns, made before the forwarding base that reaches it.
struct FailingFileSystemDisk {
  MemoryFileSystem disk_;
};

// A disk in memory reached through faults on demand: every operation is recorded, and the n-th
// operation of a kind (or of any kind) can be made to fail with a chosen errno, leaving what a
// real disk would: a failed write leaves a partly written file, a failed creation, rename or remove
// changes nothing. Another program's lock can be held on a name. Put, Get and files() reach the
// disk itself, neither recorded nor failed.
class FailingFileSystem : private FailingFileSystemDisk, public ForwardingFileSystem {
 public:
  enum class Op { kRead, kWrite, kCreate, kRename, kRemove, kSyncDirectory, kLock };

  FailingFileSystem() : ForwardingFileSystem(disk_) {}
  // On a disk that holds these files.
  explicit FailingFileSystem(MemoryFileSystem disk)
      : FailingFileSystemDisk{std::move(disk)}, ForwardingFileSystem(disk_) {}
  FailingFileSystem(const FailingFileSystem&) = delete;
  FailingFileSystem& operator=(const FailingFileSystem&) = delete;

  MemoryFileSystem& disk() { return disk_; }
  void Put(const std::string& name, std::string bytes) { disk_.Put(name, std::move(bytes)); }
  // The file's bytes; empty when missing (use Exists to tell the two apart).
  std::string Get(const std::string& name) const { return disk_.Get(name); }
  const std::map<std::string, std::string>& files() const { return disk_.files(); }

  // Another program holds the lock of the name (until ReleaseLockElsewhere): TryLock says so.
  void HoldLockElsewhere(const std::string& name) { heldElsewhere_.insert(name); }
  void ReleaseLockElsewhere(const std::string& name) { heldElsewhere_.erase(name); }
  // Whether a lock of the name is held, by this program or another.
  bool LockHeld(const std::string& name) const {
    return heldElsewhere_.count(name) != 0 || disk_.LockHeld(name);
  }

  // The n-th operation (1 for the next) counted over all kinds fails with errnoValue.
  void FailOperation(int n, int errnoValue) {
    failAny_ = operations() + n;
    failAnyErrno_ = errnoValue;
  }
  // The n-th operation of one kind fails.
  void FailOperation(Op kind, int n, int errnoValue) {
    failKind_ = kind;
    failKindAt_ = counts_[kind] + n;
    failKindErrno_ = errnoValue;
  }
  // Operations done so far, in order: "read OFFICE.CUR", "write OFFICE.RES.new", ...
  const std::vector<std::string>& log() const { return log_; }
  int operations() const { return static_cast<int>(log_.size()); }

  std::string ReadFile(const std::string& name, int location) override;
  std::string ReadFileUpTo(const std::string& name, size_t limit, int location) override;
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override;
  void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                         int location) override;
  void Rename(const std::string& from, const std::string& to, int location) override;
  void Remove(const std::string& name, int location) override;
  void SyncDirectory(int location) override;
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override;

 private:
  // Records the operation and returns the errno it is to fail with, or 0.
  int Begin(Op kind, const std::string& what);
  void FailIfDue(Op kind, const std::string& what, int location);

  std::set<std::string> heldElsewhere_;
  std::vector<std::string> log_;
  int failAny_ = 0;
  int failAnyErrno_ = 0;
  Op failKind_ = Op::kRead;
  int failKindAt_ = 0;
  int failKindErrno_ = 0;
  std::map<Op, int> counts_;
};

}  // namespace scorvane::testing
