#pragma once

#include <string>
#include <string_view>

namespace scorvane {

// The files of the current directory, as the pool needs them. Behind it is either the real file
// system (POSIX) or an in-memory one whose operations can be made to fail, for tests. Every
// failure throws NumberedError with the disk error number of what went wrong (53 file not found,
// 61 disk full, 70 write-protected, 72 media failure, ...), and location as given.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The whole file; error 53 when it does not exist.
  virtual std::string ReadFile(const std::string& name, int location) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // Creates or empties the file, writes all the bytes and flushes them to the disk before it
  // returns; the file is closed afterwards.
  virtual void WriteFileDurably(const std::string& name, std::string_view bytes, int location) = 0;
  // Replaces `to` by `from` in one step.
  virtual void Rename(const std::string& from, const std::string& to, int location) = 0;
  // Error 53 when the file does not exist.
  virtual void Remove(const std::string& name, int location) = 0;
  // Makes the directory's entries (creations, renames, removals) durable.
  virtual void SyncDirectory(int location) = 0;
};

}  // namespace scorvane
