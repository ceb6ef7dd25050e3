#pragma once

#include "pool/file_system.h"

namespace scorvane {

// The files of the current directory, through POSIX calls: open, read, write, fsync, rename,
// unlink, fsync of the directory, and flock for the locks. errno becomes the disk error numbers.
class PosixFileSystem : public FileSystem {
 public:
  std::string ReadFile(const std::string& name, int location) override;
  // The size is told before reading: a file beyond the limit is not read at all.
  std::string ReadFileUpTo(const std::string& name, size_t limit, int location) override;
  bool Exists(const std::string& name) override;
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override;
  void Rename(const std::string& from, const std::string& to, int location) override;
  void Remove(const std::string& name, int location) override;
  void SyncDirectory(int location) override;
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override;
};

}  // namespace scorvane
