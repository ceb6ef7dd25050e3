#include "pool/posix_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <utility>

#include "base/error.h"
#include "base/error_locations.h"

namespace scorvane {

namespace {

[[noreturn]] void RaiseDiskError(int errnoValue, int location, const std::string& what) {
  RaiseError(DiskErrorFromErrno(errnoValue), location, what);
}

// Closes the descriptor on every path out; CloseChecked reports a failed close where it matters.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Hands the descriptor over to the caller, who closes it.
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // Returns 0, or the errno of a failed close. The descriptor is gone either way (no retry on
  // EINTR: Linux has released it already).
  int CloseChecked() {
    int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

int OpenRetrying(int folder, const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::openat(folder, path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock lives in the open file description: closing it (or the program's end) drops it.
class PosixFileLock : public FileLock {
 public:
  explicit PosixFileLock(int fd) : file_(fd) {}

 private:
  FileDescriptor file_;
};

// The lock of the folder a PosixFileSystem holds open, on that very description.
class FolderLock : public FileLock {
 public:
  FolderLock(int held, std::shared_ptr<std::atomic<bool>> locked)
      : held_(held), locked_(std::move(locked)) {}
  ~FolderLock() override {
    ::flock(held_.get(), LOCK_UN);
    *locked_ = false;
  }

 private:
  FileDescriptor held_;
  std::shared_ptr<std::atomic<bool>> locked_;
};

}  // namespace

PosixFileSystem::PosixFileSystem(const std::string& folder)
    : folder_(OpenRetrying(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (folder_ < 0) RaiseDiskError(errno, location::kFolderOpen, folder);
}

PosixFileSystem::PosixFileSystem(PosixFileSystem&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)), folderLocked_(std::move(other.folderLocked_)) {}

PosixFileSystem& PosixFileSystem::operator=(PosixFileSystem&& other) noexcept {
  if (this != &other) {
    if (folder_ >= 0) ::close(folder_);
    folder_ = std::exchange(other.folder_, -1);
    folderLocked_ = std::move(other.folderLocked_);
  }
  return *this;
}

PosixFileSystem::~PosixFileSystem() {
  if (folder_ >= 0) ::close(folder_);
}

std::string PosixFileSystem::ReadFile(const std::string& name, int location) {
  return ReadFileUpTo(name, std::numeric_limits<size_t>::max(), location);
}

std::string PosixFileSystem::ReadFileUpTo(const std::string& name, size_t limit, int location) {
  // Non-blocking only for the open itself, so that a FIFO put in a file's place cannot hang it.
  FileDescriptor file(OpenRetrying(folder_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) RaiseDiskError(errno, location, name);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) RaiseDiskError(errno, location, name);
  // Only regular files are read: a directory, a device or a FIFO is not one of the pool's files.
  if (!S_ISREG(status.st_mode)) RaiseDiskError(EISDIR, location, name);
  if (static_cast<uintmax_t>(status.st_size) > limit) {
    RaiseFileTooLarge(name, static_cast<uintmax_t>(status.st_size), limit, location);
  }

  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      RaiseDiskError(errno, location, name);
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
    // A file that grows while it is read.
    if (bytes.size() > limit) RaiseFileTooLarge(name, bytes.size(), limit, location);
  }
  // A read-only descriptor has nothing left to report on close.
  file.CloseChecked();
  return bytes;
}

bool PosixFileSystem::Exists(const std::string& name) {
  // The entry itself: a link counts, even one whose target is missing, so that clean-up finds it.
  struct stat status {};
  return ::fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void PosixFileSystem::WriteFileDurably(const std::string& name, std::string_view bytes,
                                       int location) {
  // Never written through a link: what stands at the name goes first (unlink takes a link away,
  // never its target), and the file is created new, so that a link planted in between makes the
  // create fail instead of being followed.
  if (::unlinkat(folder_, name.c_str(), 0) != 0 && errno != ENOENT) {
    RaiseDiskError(errno, location, name);
  }
  // The program's mask applies, as to any file a program makes.
  WriteNewFile(name, bytes, 0644, false, Failed::kLeft, location);
}

void PosixFileSystem::CreateFileDurably(const std::string& name, std::string_view bytes,
                                        unsigned mode, int location) {
  WriteNewFile(name, bytes, mode, true, Failed::kRemoved, location);
}

void PosixFileSystem::WriteNewFile(const std::string& name, std::string_view bytes, unsigned mode,
                                   bool exactMode, Failed failed, int location) {
  FileDescriptor file(OpenRetrying(folder_, name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                   static_cast<mode_t>(mode)));
  if (file.get() < 0) RaiseDiskError(errno, location, name);
  // From here the file is this call's own: a failure may take it away again.
  auto fail = [&](int errnoValue) {
    if (failed == Failed::kRemoved) ::unlinkat(folder_, name.c_str(), 0);
    RaiseDiskError(errnoValue, location, name);
  };
  // The program's mask may take bits away, never add them: an exact mode is set once more.
  if (exactMode && ::fchmod(file.get(), static_cast<mode_t>(mode)) != 0) fail(errno);

  size_t written = 0;
  while (written < bytes.size()) {
    ssize_t put = ::write(file.get(), bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    // A write that takes nothing and reports no error: the disk has no room left.
    if (put == 0) fail(ENOSPC);
    written += static_cast<size_t>(put);
  }
  int syncResult;
  do {
    syncResult = ::fsync(file.get());
  } while (syncResult != 0 && errno == EINTR);
  if (syncResult != 0) fail(errno);
  if (int closeError = file.CloseChecked(); closeError != 0 && closeError != EINTR) {
    fail(closeError);
  }
}

void PosixFileSystem::Rename(const std::string& from, const std::string& to, int location) {
  if (::renameat(folder_, from.c_str(), folder_, to.c_str()) != 0) {
    RaiseDiskError(errno, location, from + " " + to);
  }
}

void PosixFileSystem::Remove(const std::string& name, int location) {
  if (::unlinkat(folder_, name.c_str(), 0) != 0) RaiseDiskError(errno, location, name);
}

std::unique_ptr<FileLock> PosixFileSystem::TryLock(const std::string& name, int location) {
  if (name == ".") return TryLockFolder(location);
  // Read-only is all flock needs, and nothing can then be written through the descriptor. Nothing
  // is created, removed or followed: a link at the name fails (ELOOP), O_NONBLOCK keeps a FIFO in
  // its place from holding the open, and only a folder or a regular file is locked. O_CLOEXEC
  // keeps a program started from this one from inheriting the lock.
  FileDescriptor file(
      OpenRetrying(folder_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) RaiseDiskError(errno, location, name);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) RaiseDiskError(errno, location, name);
  if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) RaiseDiskError(EISDIR, location, name);
  int lockResult;
  do {
    lockResult = ::flock(file.get(), LOCK_EX | LOCK_NB);
  } while (lockResult != 0 && errno == EINTR);
  if (lockResult != 0) {
    if (errno == EWOULDBLOCK) return nullptr;
    RaiseDiskError(errno, location, name);
  }
  return std::make_unique<PosixFileLock>(file.Release());
}

std::unique_ptr<FileLock> PosixFileSystem::TryLockFolder(int location) {
  // flock grants a second lock on a description that holds one: the flag refuses it, as another
  // program's lock is refused.
  if (folderLocked_->exchange(true)) return nullptr;
  try {
    int lockResult;
    do {
      lockResult = ::flock(folder_, LOCK_EX | LOCK_NB);
    } while (lockResult != 0 && errno == EINTR);
    if (lockResult != 0) {
      if (errno != EWOULDBLOCK) RaiseDiskError(errno, location, ".");
      *folderLocked_ = false;
      return nullptr;
    }
    // The lock keeps a descriptor of its own of the folder's description, so that it may outlive
    // this object; it is let go explicitly, since this object's descriptor stays open.
    int held = ::fcntl(folder_, F_DUPFD_CLOEXEC, 0);
    if (held < 0) {
      int failure = errno;
      ::flock(folder_, LOCK_UN);
      RaiseDiskError(failure, location, ".");
    }
    return std::make_unique<FolderLock>(held, folderLocked_);
  } catch (...) {
    *folderLocked_ = false;
    throw;
  }
}

void PosixFileSystem::SyncDirectory(int location) {
  int syncResult;
  do {
    syncResult = ::fsync(folder_);
  } while (syncResult != 0 && errno == EINTR);
  // EINVAL: a file system that cannot sync a directory at all; there is nothing more to make
  // durable through this call, and the files themselves were synced when written.
  if (syncResult != 0 && errno != EINVAL) RaiseDiskError(errno, location, ".");
}

}  // namespace scorvane
