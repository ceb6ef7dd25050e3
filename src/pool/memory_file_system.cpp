/*
 * Keeps files as name and byte pairs in a map and held locks as names in a separate set. Reads,
 * renames and removals of a missing name raise kFileNotFound, and creating an existing one raises
 * kAccessRefused. A lock is an object that takes its name out of the set when destroyed.
 */
#include "pool/memory_file_system.h"

#include <memory>
#include <utility>

#include "base/error.h"

namespace scorvane {

namespace {

class MemoryFileLock : public FileLock {
 public:
  MemoryFileLock(std::set<std::string>& held, std::string name)
      : held_(held), name_(std::move(name)) {}
  ~MemoryFileLock() override { held_.erase(name_); }

 private:
  // Refers to the file system's own set, so releasing the lock is seen by the next TryLock.
  std::set<std::string>& held_;
  std::string name_;
};

}  // namespace

std::string MemoryFileSystem::Get(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? std::string() : it->second;
}

std::string MemoryFileSystem::ReadFile(const std::string& name, int location) {
  auto it = files_.find(name);
  if (it == files_.end()) RaiseError(error::kFileNotFound, location, name);
  return it->second;
}

void MemoryFileSystem::WriteFileDurably(const std::string& name, std::string_view bytes, int) {
  files_[name] = std::string(bytes);
}

void MemoryFileSystem::CreateFileDurably(const std::string& name, std::string_view bytes, unsigned,
                                         int location) {
  if (files_.count(name) != 0) RaiseError(error::kAccessRefused, location, name);
  files_[name] = std::string(bytes);
}

void MemoryFileSystem::Rename(const std::string& from, const std::string& to, int location) {
  auto it = files_.find(from);
  if (it == files_.end()) RaiseError(error::kFileNotFound, location, from);
  if (from == to) return;  // as rename(2): the file stays
  // Replaces a target that already exists. Adding a map entry leaves the iterator valid, so the
  // source can still be moved from.
  files_[to] = std::move(it->second);
  files_.erase(from);
}

void MemoryFileSystem::Remove(const std::string& name, int location) {
  if (files_.erase(name) == 0) RaiseError(error::kFileNotFound, location, name);
}

void MemoryFileSystem::SyncDirectory(int) {}

std::unique_ptr<FileLock> MemoryFileSystem::TryLock(const std::string& name, int) {
  // The insert fails when the name is already held, and the caller then gets a null pointer.
  if (!heldLocks_.insert(name).second) return nullptr;
  return std::make_unique<MemoryFileLock>(heldLocks_, name);
}

}  // namespace scorvane
