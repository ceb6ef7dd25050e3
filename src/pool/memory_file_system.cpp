#include "pool/memory_file_system.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "base/error.h"

namespace scorvane {

namespace {
const char* OpName(MemoryFileSystem::Op kind) {
  switch (kind) {
    case MemoryFileSystem::Op::kRead:
      return "read";
    case MemoryFileSystem::Op::kWrite:
      return "write";
    case MemoryFileSystem::Op::kRename:
      return "rename";
    case MemoryFileSystem::Op::kRemove:
      return "remove";
    case MemoryFileSystem::Op::kSyncDirectory:
      return "sync";
    case MemoryFileSystem::Op::kLock:
      return "lock";
  }
  return "?";
}
class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(std::set<std::string>& held, std::string name)
      : held_(held), name_(std::move(name)) {}
  ~MemoryFileLock() override { held_.erase(name_); }

 private:
  std::set<std::string>& held_;
  std::string name_;
};

}  // namespace

std::string MemoryFileSystem::Get(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

void MemoryFileSystem::FailOperation(int n, int errnoValue) {
  failAny_ = operations() + n;
  failAnyErrno_ = errnoValue;
}

void MemoryFileSystem::FailOperation(Op kind, int n, int errnoValue) {
  failKind_ = kind;
  failKindAt_ = counts_[kind] + n;
  failKindErrno_ = errnoValue;
}

int MemoryFileSystem::Begin(Op kind, const std::string& what) {
  log_.push_back(std::string(OpName(kind)) + " " + what);
  int count = ++counts_[kind];
  if (failAny_ != 0 && operations() == failAny_) {
    failAny_ = 0;
    return failAnyErrno_;
  }
  if (failKindAt_ != 0 && kind == failKind_ && count == failKindAt_) {
    failKindAt_ = 0;
    return failKindErrno_;
  }
  return 0;
}

std::string MemoryFileSystem::ReadFile(const std::string& name, int location) {
  int fault = Begin(Op::kRead, name);
  if (fault != 0) RaiseError(DiskErrorFromErrno(fault), location, name);
  auto it = files_.find(name);
  if (it == files_.end()) RaiseError(error::kFileNotFound, location, name);
  return it->second;
}

void MemoryFileSystem::WriteFileDurably(const std::string& name, std::string_view bytes,
                                        int location) {
  int fault = Begin(Op::kWrite, name);
  if (fault != 0) {
    // A disk that fails part way keeps what was written before the fault.
    files_[name] = std::string(bytes.substr(0, bytes.size() / 2));
    RaiseError(DiskErrorFromErrno(fault), location, name);
  }
  files_[name] = std::string(bytes);
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to, int location) {
  int fault = Begin(Op::kRename, from + " " + to);
  if (fault != 0) RaiseError(DiskErrorFromErrno(fault), location, from);
  auto it = files_.find(from);
  if (it == files_.end()) RaiseError(error::kFileNotFound, location, from);
  if (from == to) return;  // as rename(2): the file stays
  files_[to] = std::move(it->second);
  files_.erase(from);
}

void MemoryFileSystem::Remove(const std::string& name, int location) {
  int fault = Begin(Op::kRemove, name);
  if (fault != 0) RaiseError(DiskErrorFromErrno(fault), location, name);
  if (files_.erase(name) == 0) RaiseError(error::kFileNotFound, location, name);
}

void MemoryFileSystem::SyncDirectory(int location) {
  int fault = Begin(Op::kSyncDirectory, "");
  if (fault != 0) RaiseError(DiskErrorFromErrno(fault), location);
}

std::unique_ptr<FileLock> MemoryFileSystem::TryLock(const std::string& name, int location) {
  int fault = Begin(Op::kLock, name);
  if (fault != 0) RaiseError(DiskErrorFromErrno(fault), location, name);
  if (!heldLocks_.insert(name).second) return nullptr;
  return std::make_unique<MemoryFileLock>(heldLocks_, name);
}

}  // namespace scorvane
