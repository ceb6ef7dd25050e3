#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane {

// Error 7 for a file of `size` bytes where at most `limit` are read.
[[noreturn]] void RaiseFileTooLarge(const std::string& name, uintmax_t size, size_t limit,
                                    int location);

// An exclusive lock on a file, held for as long as this object lives. The system drops it when
// the program ends, however it ends, so a crash or a kill never leaves it behind.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// The reading half of a folder's files, named within it: what a program takes that only reads, and
// so says by its type that it never writes. Every failure throws NumberedError with the disk error
// number of what went wrong (53 file not found, 72 media failure, ...), and location as given.
class FileReader {
 public:
  virtual ~FileReader() = default;

  // The whole file; error 53 when it does not exist.
  virtual std::string ReadFile(const std::string& name, int location) = 0;
  // The same, refused with error 7 (out of memory) when the file holds more than `limit` bytes:
  // where the size can be told first, before anything is read.
  virtual std::string ReadFileUpTo(const std::string& name, size_t limit, int location) {
    std::string bytes = ReadFile(name, location);
    if (bytes.size() > limit) RaiseFileTooLarge(name, bytes.size(), limit, location);
    return bytes;
  }
  // Whether anything stands at the name; a link counts, whatever it points to.
  virtual bool Exists(const std::string& name) = 0;
};

// The files of one folder, as the pool needs them: the reading half and the writing one. Behind
// it is either a folder of the real file system (POSIX) or one in memory. Failures as for
// FileReader (61 disk full, 70 write-protected, ...).
class FileSystem : public FileReader {
 public:
  // Removes what stands at the name (a link goes, never what it points to), creates the file new,
  // writes all the bytes and flushes them to the disk before it returns; the file is closed
  // afterwards. Nothing is ever written through a link.
  virtual void WriteFileDurably(const std::string& name, std::string_view bytes, int location) = 0;
  // Creates the file new with exactly the permission bits `mode` (whatever the program's mask),
  // writes all the bytes and flushes them; the file is closed afterwards. Whatever stands at the
  // name, a link included, is refused with error 75 and left as it is: a file made here is never
  // one that was there before. A failure once the file is made removes it again.
  virtual void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                                 int location) = 0;
  // Replaces `to` by `from` in one step; a link at `to` is replaced, its target left alone.
  virtual void Rename(const std::string& from, const std::string& to, int location) = 0;
  // Error 53 when the file does not exist.
  virtual void Remove(const std::string& name, int location) = 0;
  // Makes the directory's entries (creations, renames, removals) durable.
  virtual void SyncDirectory(int location) = 0;
  // Takes the exclusive lock of what stands at the name (a folder, "." for this one, or a file)
  // without waiting; nothing is created or changed. Returns nullptr when another holder has the
  // lock. Locks of two calls exclude each other even within one program.
  virtual std::unique_ptr<FileLock> TryLock(const std::string& name, int location) = 0;
};

// New contents for a file of a folder; the bytes stay the caller's, and must outlive the call.
struct NewFile {
  std::string name;
  std::string_view bytes;
};

// NAME.new: the copy that stands beside NAME until it is renamed over it.
inline constexpr const char* kCopySuffix = ".new";

// How copies are made: with what the program's mask leaves of 0644, as a program makes any file
// (nothing given), or with exactly the permission bits given, whatever the mask.
using CopyMode = std::optional<unsigned>;

// The one way new contents take the place of a folder's files: each is written as a copy beside
// its file and the copies are renamed over the files, so that a reader finds every file old or
// new and whole, never half written, and a link standing at a file's name is replaced, never
// written through:
//   1. what stands at a copy's name goes first (a copy a crash left, a link planted there), and the
//      copy is created new (a link planted meanwhile fails the creation), written and flushed;
//   2. each copy is renamed over its file;
//   3. the folder is flushed.
// ReplaceWholeFiles is the three steps. The store of a pool (store_transaction.h) puts its marker
// between the first two, once FlushFolder has made the copies' names durable.
class FileCopies {
 public:
  // Writes the copies (step 1). A name that is not a plain file name, or that is given twice, is
  // error 75 before anything is written. A failure removes the copies again and throws its
  // NumberedError (at location): the files are then as they were.
  FileCopies(FileSystem& folder, const std::vector<NewFile>& files, CopyMode mode, int location);

  // Flushes the folder, so that the copies' names are durable before anything names them. A
  // failure removes the copies and throws.
  void FlushFolder(int location);
  // Renames each copy over its file, in the order given (step 2). A failure throws, leaving the
  // copies not yet renamed where they are.
  void Rename(int location);
  // Removes the copies not renamed, every error ignored: the failure before this is the one to
  // tell, and a copy left behind goes when the file is next replaced.
  void RemoveQuietly();

 private:
  FileSystem& folder_;
  int location_;
  std::vector<std::string> names_;
  size_t renamed_ = 0;
};

// The three steps. A failure while the copies are written leaves the files as they were; once
// the renames begin, only a failing disk stops them, leaving the files renamed so far new. Either
// way no copy is left behind. Throws the NumberedError, at writeLocation while the copies are
// written and at renameLocation after.
void ReplaceWholeFiles(FileSystem& folder, const std::vector<NewFile>& files, CopyMode mode,
                       int writeLocation, int renameLocation);

}  // namespace scorvane
