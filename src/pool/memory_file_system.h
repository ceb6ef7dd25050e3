#pragma once

#include <map>
#include <set>
#include <string>

#include "pool/file_system.h"

namespace scorvane {

// Files in memory: where the front end reads back through the loaders what it made without
// writing it (the picks' names as the pool would hold them), and the disk that the test kit's fakes
// stand on. Nothing here fails but for a missing file.
class MemoryFileSystem : public FileSystem {
 public:
  void Put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
  // The file's bytes; empty when missing (use Exists to tell the two apart).
  std::string Get(const std::string& name) const;
  const std::map<std::string, std::string>& files() const { return files_; }
  // Whether a lock of the name taken here is held.
  bool LockHeld(const std::string& name) const { return heldLocks_.count(name) != 0; }

  std::string ReadFile(const std::string& name, int location) override;
  bool Exists(const std::string& name) override { return files_.count(name) != 0; }
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override;
  // The mode is not kept: nothing here reads it.
  void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                         int location) override;
  void Rename(const std::string& from, const std::string& to, int location) override;
  void Remove(const std::string& name, int location) override;
  void SyncDirectory(int location) override;
  // Locks are kept apart from the files: unlike the real lock, it adds no file, so tests of what a
  // program leaves need not mention it. The returned lock must go before this object does.
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override;

 private:
  std::map<std::string, std::string> files_;
  std::set<std::string> heldLocks_;
};

}  // namespace scorvane
