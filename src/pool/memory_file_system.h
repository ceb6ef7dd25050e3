#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pool/file_system.h"

namespace scorvane {

// Files in memory: the fake disk of tests, and where the front end reads back through the loaders
// what it made without writing it (the picks' names as the pool would hold them). Records every
// operation, and can make the n-th operation of a kind (or of any kind) fail with a chosen errno,
// leaving what a real disk would: a failed write leaves a partly written file, a failed rename or
// remove changes nothing.
class MemoryFileSystem : public FileSystem {
 public:
  enum class Op { kRead, kWrite, kRename, kRemove, kSyncDirectory, kLock };

  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // The file's bytes; empty when missing (use Exists to tell the two apart).
  std::string Get(const std::string& name) const;
  const std::map<std::string, std::string>& files() const { return files_; }

  // Another program holds the lock of the file (until ReleaseLockElsewhere): TryLock says so.
  void HoldLockElsewhere(const std::string& name) { heldLocks_.insert(name); }
  void ReleaseLockElsewhere(const std::string& name) { heldLocks_.erase(name); }
  // Whether a lock of the file is held, by this program or another.
  bool LockHeld(const std::string& name) const { return heldLocks_.count(name) != 0; }

  // The n-th operation (1 for the next) counted over all kinds fails with errnoValue.
  void FailOperation(int n, int errnoValue);
  // The n-th operation of one kind fails.
  void FailOperation(Op kind, int n, int errnoValue);
  // Operations done so far, in order: "read OFFICE.CUR", "write OFFICE.RES.new", ...
  const std::vector<std::string>& log() const { return log_; }
  int operations() const { return static_cast<int>(log_.size()); }

  std::string ReadFile(const std::string& name, int location) override;
  bool Exists(const std::string& name) override { return files_.count(name) != 0; }
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override;
  void Rename(const std::string& from, const std::string& to, int location) override;
  void Remove(const std::string& name, int location) override;
  void SyncDirectory(int location) override;
  // Locks are kept apart from the files: unlike the real lock, it adds no file, so tests of what a
  // program leaves need not mention it. The returned lock must go before this object does.
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override;

 private:
  // Logs the operation and returns the errno it is to fail with, or 0.
  int Begin(Op kind, const std::string& what);

  std::map<std::string, std::string> files_;
  std::set<std::string> heldLocks_;
  std::vector<std::string> log_;
  int failAny_ = 0;
  int failAnyErrno_ = 0;
  Op failKind_ = Op::kRead;
  int failKindAt_ = 0;
  int failKindErrno_ = 0;
  std::map<Op, int> counts_;
};

}  // namespace scorvane
