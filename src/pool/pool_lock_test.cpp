#include "pool/pool_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pool/memory_file_system.h"
#include "pool/posix_file_system.h"
#include "support/failing_file_system.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

constexpr int kLocation = 1997;

TEST(PoolLockTest, AHeldLockRefusesWithErrorSeventyNamingThePool) {
  testing::FailingFileSystem files;
  files.HoldLockElsewhere(kPoolLock);
  try {
    PoolLock lock = LockPool(files, "OFFICE", kLocation);
    ADD_FAILURE() << "locked a held pool";
  } catch (const PoolInUse& e) {
    EXPECT_EQ(e.number(), error::kWriteProtected);
    EXPECT_EQ(e.location(), kLocation);
    EXPECT_EQ(e.poolName(), "OFFICE");
    EXPECT_EQ(e.message(), "OFFICE is open in another program");
  }
  files.ReleaseLockElsewhere(kPoolLock);
  EXPECT_TRUE(LockPool(files, "OFFICE", kLocation).held());
}

TEST(PoolLockTest, TheLockLastsAsLongAsItsHolder) {
  MemoryFileSystem files;
  {
    PoolLock first = LockPool(files, "OFFICE", kLocation);
    EXPECT_THROW(static_cast<void>(LockPool(files, "OFFICE", kLocation)), PoolInUse);
    first.Release();
    PoolLock second = LockPool(files, "OFFICE", kLocation);
    EXPECT_TRUE(files.LockHeld(kPoolLock));
  }
  EXPECT_FALSE(files.LockHeld(kPoolLock));
}

// Each test works in a fresh temporary folder.
class PosixPoolLockTest : public testing::TemporaryFolderTest {
 protected:
  // Whether this process can take the lock now (and lets it go at once).
  bool Free() {
    try {
      return LockPool(files_, "OFFICE", kLocation).held();
    } catch (const PoolInUse&) {
      return false;
    }
  }

  PosixFileSystem files_{directory_.string()};
};

TEST_F(PosixPoolLockTest, TwoHoldersExcludeEachOtherAndNothingIsCreated) {
  {
    PoolLock lock = LockPool(files_, "OFFICE", kLocation);
    EXPECT_FALSE(Free());
  }
  EXPECT_TRUE(Free());
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

// A holder in another process: the lock is refused while it runs and free once it is killed.
TEST_F(PosixPoolLockTest, AKilledHolderLeavesThePoolFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    PosixFileSystem files(directory_.string());
    PoolLock lock = LockPool(files, "OFFICE", kLocation);
    char byte = 'x';
    if (::write(ready[1], &byte, 1) != 1) ::_exit(2);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  EXPECT_FALSE(Free());
  ASSERT_EQ(::kill(holder, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(Free());
}

// A program started while the lock is held (as set-up starts the module) does not inherit it.
TEST_F(PosixPoolLockTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  PoolLock lock = LockPool(files_, "OFFICE", kLocation);
  // The pipe's end closes in the child as it starts the other program: from then on only what
  // that program inherited is open there.
  int started[2];
  ASSERT_EQ(::pipe2(started, O_CLOEXEC), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(started[1]);
  char byte = 0;
  ASSERT_EQ(::read(started[0], &byte, 1), 0);
  ::close(started[0]);
  lock.Release();
  EXPECT_TRUE(Free());
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

// The lock is the folder's own: whatever is removed, replaced or planted in the folder (at the
// name POOL.LCK, which earlier versions locked, among others) neither frees a held pool nor keeps
// a free one from being locked, and nothing standing there is touched.
TEST_F(PosixPoolLockTest, NoFileInTheFolderTakesTheLockAway) {
  const std::filesystem::path outside = directory_ / "outside";
  std::filesystem::create_directory(outside);
  { std::ofstream(outside / "target") << "keep"; }
  const std::string oldLockFile = (directory_ / "POOL.LCK").string();
  auto plant = [&](const std::string& what) {
    std::filesystem::remove_all(oldLockFile);
    if (what == "file") {
      std::ofstream(oldLockFile) << "";
    }
    if (what == "link") std::filesystem::create_symlink(outside / "target", oldLockFile);
    if (what == "dangling link") std::filesystem::create_symlink(outside / "missing", oldLockFile);
    if (what == "folder") std::filesystem::create_directory(oldLockFile);
    if (what == "fifo") {
      ASSERT_EQ(::mkfifo(oldLockFile.c_str(), 0644), 0);
    }
  };
  for (const char* what : {"file", "link", "dangling link", "folder", "fifo", "nothing"}) {
    SCOPED_TRACE(what);
    plant(what);
    {
      PoolLock lock = LockPool(files_, "OFFICE", kLocation);
      EXPECT_TRUE(lock.held());
      for (const char* swapped : {"nothing", "file", "link", "folder", "fifo"}) {
        plant(swapped);
        EXPECT_FALSE(Free()) << "after " << swapped << " took its place";
      }
    }
    EXPECT_TRUE(Free());
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "missing"));
  std::ifstream kept(outside / "target");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");
}

// A name that is neither a folder nor a plain file is not locked.
TEST_F(PosixPoolLockTest, AFifoIsNotLocked) {
  ASSERT_EQ(::mkfifo((directory_ / "fifo").c_str(), 0644), 0);
  EXPECT_THROW(static_cast<void>(files_.TryLock("fifo", kLocation)), NumberedError);
}

}  // namespace
}  // namespace scorvane
