/*
 * Every operation overridden here goes through Begin, which logs and counts it before the memory
 * disk is touched and answers with the errno of a fault due at it, or 0. A due fault is raised as
 * a disk error in place of the disk call; otherwise the call passes on to disk_. Each armed fault
 * strikes once.
 */
#include "support/failing_file_system.h"

#include <memory>

#include "base/error.h"

namespace scorvane::testing {

namespace {

const char* OpName(FailingFileSystem::Op kind) {
  switch (kind) {
    case FailingFileSystem::Op::kRead:
      return "read";
    case FailingFileSystem::Op::kWrite:
      return "write";
    case FailingFileSystem::Op::kCreate:
      return "create";
    case FailingFileSystem::Op::kRename:
      return "rename";
    case FailingFileSystem::Op::kRemove:
      return "remove";
    case FailingFileSystem::Op::kSyncDirectory:
      return "sync";
    case FailingFileSystem::Op::kLock:
      return "lock";
  }
  return "?";
}

}  // namespace

// Logging comes first because operations() is the log's length and so must include this operation:
// after 4 operations, FailOperation(1, e) sets failAny_ to 5, and the next call makes the log 5
// long and fails. Failed operations stay in the log and the counts.
int FailingFileSystem::Begin(Op kind, const std::string& what) {
  log_.push_back(std::string(OpName(kind)) + " " + what);
  int count = ++counts_[kind];
  if (failAny_ != 0 && operations() == failAny_) {
    failAny_ = 0;
    return failAnyErrno_;
  }
  // The overall fault is looked at first, so it wins when both fall on one operation.
  if (failKindAt_ != 0 && kind == failKind_ && count == failKindAt_) {
    failKindAt_ = 0;
    return failKindErrno_;
  }
  return 0;
}

void FailingFileSystem::FailIfDue(Op kind, const std::string& what, int location) {
  if (int fault = Begin(kind, what); fault != 0) {
    RaiseError(DiskErrorFromErrno(fault), location, what);
  }
}

std::string FailingFileSystem::ReadFile(const std::string& name, int location) {
  FailIfDue(Op::kRead, name, location);
  return disk_.ReadFile(name, location);
}

// Counts as kRead, like ReadFile, so the two share one numbering for faults.
std::string FailingFileSystem::ReadFileUpTo(const std::string& name, size_t limit, int location) {
  FailIfDue(Op::kRead, name, location);
  return disk_.ReadFileUpTo(name, limit, location);
}

void FailingFileSystem::WriteFileDurably(const std::string& name, std::string_view bytes,
                                         int location) {
  // FailIfDue would raise at once, but the half must reach the disk first: 5 bytes leave 2.
  if (int fault = Begin(Op::kWrite, name); fault != 0) {
    // A disk that fails part way keeps what was written before the fault.
    disk_.Put(name, std::string(bytes.substr(0, bytes.size() / 2)));
    RaiseError(DiskErrorFromErrno(fault), location, name);
  }
  disk_.WriteFileDurably(name, bytes, location);
}

void FailingFileSystem::CreateFileDurably(const std::string& name, std::string_view bytes,
                                          unsigned mode, int location) {
  // A creation that fails leaves nothing: the file system removes what it made.
  FailIfDue(Op::kCreate, name, location);
  disk_.CreateFileDurably(name, bytes, mode, location);
}

void FailingFileSystem::Rename(const std::string& from, const std::string& to, int location) {
  // The log entry holds both names, the error only the source.
  if (int fault = Begin(Op::kRename, from + " " + to); fault != 0) {
    RaiseError(DiskErrorFromErrno(fault), location, from);
  }
  disk_.Rename(from, to, location);
}

void FailingFileSystem::Remove(const std::string& name, int location) {
  FailIfDue(Op::kRemove, name, location);
  disk_.Remove(name, location);
}

void FailingFileSystem::SyncDirectory(int location) {
  // With no name, the log entry is "sync " with its trailing blank.
  if (int fault = Begin(Op::kSyncDirectory, ""); fault != 0) {
    RaiseError(DiskErrorFromErrno(fault), location);
  }
  disk_.SyncDirectory(location);
}

std::unique_ptr<FileLock> FailingFileSystem::TryLock(const std::string& name, int location) {
  FailIfDue(Op::kLock, name, location);
  // A lock held elsewhere is an answer, not an error, and the attempt is already logged.
  if (heldElsewhere_.count(name) != 0) return nullptr;
  return disk_.TryLock(name, location);
}

}  // namespace scorvane::testing
