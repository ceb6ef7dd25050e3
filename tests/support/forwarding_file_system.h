#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "pool/file_system.h"

namespace scorvane::testing {

// A file system that passes every operation on to another one: the base of fakes that change
// only some of them. A fake overrides Before, which every operation calls as it begins, or the
// operations it changes. An operation added to FileSystem is added here, once, and every fake
// built on this passes it on.
class ForwardingFileSystem : public FileSystem {
 public:
  enum class Operation { kRead, kExists, kWrite, kCreate, kRename, kRemove, kSyncDirectory, kLock };

  explicit ForwardingFileSystem(FileSystem& target) : target_(target) {}
  // A fake passed to another's constructor is its target, never a copy of it.
  ForwardingFileSystem(const ForwardingFileSystem&) = delete;
  ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

  std::string ReadFile(const std::string& name, int location) override {
    Before(Operation::kRead, name);
    return target_.ReadFile(name, location);
  }
  std::string ReadFileUpTo(const std::string& name, size_t limit, int location) override {
    Before(Operation::kRead, name);
    return target_.ReadFileUpTo(name, limit, location);
  }
  bool Exists(const std::string& name) override {
    Before(Operation::kExists, name);
    return target_.Exists(name);
  }
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override {
    Before(Operation::kWrite, name);
    target_.WriteFileDurably(name, bytes, location);
  }
  void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                         int location) override {
    Before(Operation::kCreate, name);
    target_.CreateFileDurably(name, bytes, mode, location);
  }
  void Rename(const std::string& from, const std::string& to, int location) override {
    Before(Operation::kRename, from);
    target_.Rename(from, to, location);
  }
  void Remove(const std::string& name, int location) override {
    Before(Operation::kRemove, name);
    target_.Remove(name, location);
  }
  void SyncDirectory(int location) override {
    Before(Operation::kSyncDirectory, "");
    target_.SyncDirectory(location);
  }
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override {
    Before(Operation::kLock, name);
    return target_.TryLock(name, location);
  }

 protected:
  // Called as an operation begins, before it is passed on (name: the file, or for a rename the
  // file renamed); may throw in its place.
  virtual void Before(Operation /*operation*/, const std::string& /*name*/) {}
  FileSystem& target() { return target_; }

 private:
  FileSystem& target_;
};

}  // namespace scorvane::testing
