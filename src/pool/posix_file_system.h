#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "pool/file_system.h"

namespace scorvane {

// The files of one folder, through POSIX calls on the folder held open: openat, read, write,
// fsync, renameat, unlinkat, fsync of the folder, and flock for the locks. Names are taken within
// the folder, whatever the program's current folder is or becomes, and the folder stays the one
// opened when it is renamed or moved meanwhile; two of these work on two folders side by side, from
// two threads at once. errno becomes the disk error numbers.
class PosixFileSystem : public FileSystem {
 public:
  // Opens the folder: a path as the operator gives it, relative to the current folder at this
  // moment ("." is the current folder itself). Throws NumberedError (the disk error of why, at
  // location::kFolderOpen, naming the folder) when it is not a folder this user may read.
  explicit PosixFileSystem(const std::string& folder);
  PosixFileSystem(PosixFileSystem&& other) noexcept;
  PosixFileSystem& operator=(PosixFileSystem&& other) noexcept;
  ~PosixFileSystem() override;

  // The folder's descriptor, open for as long as this lives (a program started in the folder is
  // started on it).
  int descriptor() const { return folder_; }

  std::string ReadFile(const std::string& name, int location) override;
  // The size is told before reading: a file beyond the limit is not read at all.
  std::string ReadFileUpTo(const std::string& name, size_t limit, int location) override;
  bool Exists(const std::string& name) override;
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override;
  void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                         int location) override;
  void Rename(const std::string& from, const std::string& to, int location) override;
  void Remove(const std::string& name, int location) override;
  void SyncDirectory(int location) override;
  // "." locks the folder on the descriptor held open (no open of its own); another name is opened
  // for its lock.
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override;

 private:
  // What a failure leaves of a file made new: what was written (a copy, which the store's
  // recovery knows), or nothing.
  enum class Failed { kLeft, kRemoved };
  void WriteNewFile(const std::string& name, std::string_view bytes, unsigned mode, bool exactMode,
                    Failed failed, int location);
  std::unique_ptr<FileLock> TryLockFolder(int location);

  int folder_ = -1;
  // Whether a lock of the folder taken through this object is held.
  std::shared_ptr<std::atomic<bool>> folderLocked_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace scorvane
