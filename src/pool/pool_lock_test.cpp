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
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

constexpr int kLocation = 1997;

TEST(PoolLockTest, AHeldLockRefusesWithErrorSeventyNamingThePool) {
  MemoryFileSystem files;
  files.HoldLockElsewhere(kPoolLockFile);
  try {
    PoolLock lock = LockPool(files, "OFFICE", kLocation);
    ADD_FAILURE() << "locked a held pool";
  } catch (const PoolInUse& e) {
    EXPECT_EQ(e.number(), error::kWriteProtected);
    EXPECT_EQ(e.location(), kLocation);
    EXPECT_EQ(e.poolName(), "OFFICE");
    EXPECT_EQ(e.message(), "OFFICE is open in another program");
  }
  files.ReleaseLockElsewhere(kPoolLockFile);
  EXPECT_TRUE(LockPool(files, "OFFICE", kLocation).held());
}

TEST(PoolLockTest, TheLockLastsAsLongAsItsHolder) {
  MemoryFileSystem files;
  {
    PoolLock first = LockPool(files, "OFFICE", kLocation);
    EXPECT_THROW(static_cast<void>(LockPool(files, "OFFICE", kLocation)), PoolInUse);
    first.Release();
    PoolLock second = LockPool(files, "OFFICE", kLocation);
    EXPECT_TRUE(files.LockHeld(kPoolLockFile));
  }
  EXPECT_FALSE(files.LockHeld(kPoolLockFile));
}

// Each test runs in a fresh temporary folder, the current one while it runs.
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

  PosixFileSystem files_;
};

TEST_F(PosixPoolLockTest, TwoHoldersExcludeEachOtherAndTheFileStaysBehind) {
  {
    PoolLock lock = LockPool(files_, "OFFICE", kLocation);
    EXPECT_FALSE(Free());
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(kPoolLockFile));
  EXPECT_TRUE(Free());
  EXPECT_EQ(std::filesystem::file_size(kPoolLockFile), 0u);
}

// A holder in another process: the lock is refused while it runs and free once it is killed.
TEST_F(PosixPoolLockTest, AKilledHolderLeavesThePoolFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    PosixFileSystem files;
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

// A link in the lock file's place is removed, never followed: its target is neither created nor
// touched, and the lock is taken on a file of the folder.
TEST_F(PosixPoolLockTest, ALinkInTheLockFilesPlaceIsReplaced) {
  const std::filesystem::path outside = directory_ / "outside";
  std::filesystem::create_directory(outside);
  { std::ofstream(outside / "target") << "keep"; }
  for (const char* target : {"target", "missing"}) {
    SCOPED_TRACE(target);
    std::filesystem::create_symlink(outside / target, kPoolLockFile);
    {
      PoolLock lock = LockPool(files_, "OFFICE", kLocation);
      EXPECT_TRUE(lock.held());
      EXPECT_FALSE(std::filesystem::is_symlink(kPoolLockFile));
      EXPECT_FALSE(Free());
    }
    std::filesystem::remove(kPoolLockFile);
  }
  EXPECT_FALSE(std::filesystem::exists(outside / "missing"));
  std::ifstream kept(outside / "target");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "keep");
}

TEST_F(PosixPoolLockTest, WhatIsNotAPlainFileIsRefused) {
  std::filesystem::create_directory(kPoolLockFile);
  try {
    static_cast<void>(LockPool(files_, "OFFICE", kLocation));
    ADD_FAILURE() << "locked a directory";
  } catch (const NumberedError& e) {
    EXPECT_EQ(e.number(), error::kAccessRefused);
  }
  std::filesystem::remove(kPoolLockFile);
  ASSERT_EQ(::mkfifo(kPoolLockFile, 0644), 0);
  EXPECT_THROW(static_cast<void>(LockPool(files_, "OFFICE", kLocation)), NumberedError);
}

}  // namespace
}  // namespace scorvane
