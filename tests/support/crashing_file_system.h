#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "pool/file_system.h"
#include "pool/memory_file_system.h"
#include "support/failing_file_system.h"
#include "support/forwarding_file_system.h"

namespace scorvane::testing {

// Thrown by CrashingFileSystem in place of everything after the crash: nothing of the program
// runs any more, and the disk stays as it was at that moment. Not a std::exception, so that no
// handler of the program takes it for one of its faults.
struct Crash {};

// The program's way to a disk in memory, on which the program can stop dead at its n-th file
// operation (read, write, rename, remove, directory sync, lock). A write cut by the crash leaves
// nothing, an empty file or the first half of its bytes; any other operation cut by it does not
// happen, and every operation after it throws Crash too. The disk itself stays usable, as it is
// for the next start. Every operation is passed on to the disk (ForwardingFileSystem) and
// counted, but for Exists, which only asks.
class CrashingFileSystem : public ForwardingFileSystem {
 public:
  enum class CutWrite { kNothing, kEmpty, kHalf };

  explicit CrashingFileSystem(MemoryFileSystem& disk) : ForwardingFileSystem(disk), disk_(disk) {}
  CrashingFileSystem(MemoryFileSystem& disk, int crashAt, CutWrite cut)
      : ForwardingFileSystem(disk), disk_(disk) {
    CrashAt(crashAt, cut);
  }
  // The disk reached through the faults of a FailingFileSystem, which records what passes.
  explicit CrashingFileSystem(FailingFileSystem& disk)
      : ForwardingFileSystem(static_cast<FileSystem&>(disk)), disk_(disk.disk()) {}
  CrashingFileSystem(FailingFileSystem& disk, int crashAt, CutWrite cut)
      : ForwardingFileSystem(static_cast<FileSystem&>(disk)), disk_(disk.disk()) {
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

  // A crash in a write leaves part of the file, as cut_ says.
  void WriteFileDurably(const std::string& name, std::string_view bytes, int location) override {
    if (onWrite) onWrite();
    if (Striking()) {
      if (cut_ == CutWrite::kEmpty) disk_.Put(name, "");
      if (cut_ == CutWrite::kHalf) disk_.Put(name, std::string(bytes.substr(0, bytes.size() / 2)));
      throw Crash{};
    }
    target().WriteFileDurably(name, bytes, location);
  }
  // So does a crash in the making of a new file, when nothing stood at its name.
  void CreateFileDurably(const std::string& name, std::string_view bytes, unsigned mode,
                         int location) override {
    if (onWrite) onWrite();
    if (Striking()) {
      if (!disk_.Exists(name) && cut_ == CutWrite::kEmpty) disk_.Put(name, "");
      if (!disk_.Exists(name) && cut_ == CutWrite::kHalf) {
        disk_.Put(name, std::string(bytes.substr(0, bytes.size() / 2)));
      }
      throw Crash{};
    }
    target().CreateFileDurably(name, bytes, mode, location);
  }

 protected:
  void Before(Operation operation, const std::string& /*name*/) override {
    if (operation == Operation::kExists) {
      if (crashed_) throw Crash{};
      return;
    }
    if (Striking()) throw Crash{};
  }

 private:
  // Counts the operation about to begin; whether the crash strikes in it.
  bool Striking() {
    if (crashed_) throw Crash{};
    if (++done_ != crashAt_) return false;
    crashed_ = true;
    return true;
  }

  MemoryFileSystem& disk_;
  int crashAt_ = 0;
  CutWrite cut_ = CutWrite::kHalf;
  int done_ = 0;
  bool crashed_ = false;
};

}  // namespace scorvane::testing
