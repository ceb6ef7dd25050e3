#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pool/file_system.h"
#include "pool/memory_file_system.h"

namespace scorvane::testing {

// Thrown by CrashingFileSystem in place of everything after the crash: nothing of the program
// runs any more, and the disk stays as it was at that moment. Not a std::exception, so that no
// handler of the program takes it for one of its faults.
struct Crash {};

// The program's way to a disk in memory, on which the program can stop dead at its n-th file
// operation (read, write, rename, remove, directory sync, lock). A write cut by the crash leaves
// nothing, an empty file or the first half of its bytes; any other operation cut by it does not
// happen, and every operation after it throws Crash too. The disk itself stays usable, as it is
// for the next start. It passes every operation of FileSystem on to the disk: an operation
// added there needs its line here, or the program's way to the disk would skip it.
class CrashingFileSystem : public FileSystem {
 public:
  enum class CutWrite { kNothing, kEmpty, kHalf };

  explicit CrashingFileSystem(MemoryFileSystem& disk) : disk_(disk) {}
  CrashingFileSystem(MemoryFileSystem& disk, int crashAt, CutWrite cut) : disk_(disk) {
    CrashAt(crashAt, cut);
  }

  // The crash strikes in the n-th operation from now (1 for the next).
  void CrashAt(int n, CutWrite cut = CutWrite::kHalf) {
    crashAt_ = done_ + n;
    cut_ = cut;
  }
  bool crashed() const { return crashed_; }
  // Called as each write begins, before the crash can strike in it.
  std::function<void()> onWrite;

  std::string ReadFile(const std::string& name, int location) override {
    Step();
    return disk_.ReadFile(name, location);
  }
  bool Exists(const std::string& name) override {
    if (crashed_) throw Crash{};
    return disk_.Exists(name);
  }
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override {
    if (onWrite) onWrite();
    if (Striking()) {
      if (cut_ == CutWrite::kEmpty) disk_.Put(name, "");
      if (cut_ == CutWrite::kHalf) disk_.Put(name, std::string(bytes.substr(0, bytes.size() / 2)));
      throw Crash{};
    }
    disk_.WriteFileDurably(name, bytes, location);
  }
  void Rename(const std::string& from, const std::string& to, int location) override {
    Step();
    disk_.Rename(from, to, location);
  }
  void Remove(const std::string& name, int location) override {
    Step();
    disk_.Remove(name, location);
  }
  void SyncDirectory(int location) override {
    Step();
    disk_.SyncDirectory(location);
  }
  std::unique_ptr<FileLock> TryLock(const std::string& name, int location) override {
    Step();
    return disk_.TryLock(name, location);
  }

 private:
  // Counts the operation about to begin; whether the crash strikes in it.
  bool Striking() {
    if (crashed_) throw Crash{};
    if (++done_ != crashAt_) return false;
    crashed_ = true;
    return true;
  }
  void Step() {
    if (Striking()) throw Crash{};
  }

  MemoryFileSystem& disk_;
  int crashAt_ = 0;
  CutWrite cut_ = CutWrite::kHalf;
  int done_ = 0;
  bool crashed_ = false;
};

}  // namespace scorvane::testing
