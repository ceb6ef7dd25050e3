#include "pool/posix_file_system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/error_locations.h"
#include "pool/store_transaction.h"
#include "support/temporary_folder.h"

namespace scorvane {
namespace {

constexpr int kLocation = 1998;

// Each test works in a fresh temporary folder.
class PosixFileSystemTest : public testing::TemporaryFolderTest {
 protected:
  // The error number a call raises, or 0 when it raises none.
  template <typename Call>
  int ErrorOf(Call call) {
    try {
      call();
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.location(), kLocation);
      return e.number();
    }
    return 0;
  }

  PosixFileSystem files_{directory_.string()};
};

TEST_F(PosixFileSystemTest, WritesAndReadsBackEveryByte) {
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(i % 256);
  files_.WriteFileDurably("OFFICE.STA", bytes, kLocation);
  EXPECT_TRUE(files_.Exists("OFFICE.STA"));
  EXPECT_EQ(files_.ReadFile("OFFICE.STA", kLocation), bytes);

  // Writing again starts from empty.
  files_.WriteFileDurably("OFFICE.STA", "1,2,3,4\r\n", kLocation);
  EXPECT_EQ(files_.ReadFile("OFFICE.STA", kLocation), "1,2,3,4\r\n");
  files_.WriteFileDurably("EMPTY", "", kLocation);
  EXPECT_EQ(files_.ReadFile("EMPTY", kLocation), "");
}

TEST_F(PosixFileSystemTest, RenamesOverAndRemoves) {
  files_.WriteFileDurably("OFFICE.CUR", "old", kLocation);
  files_.WriteFileDurably("OFFICE.CUR.new", "new", kLocation);
  files_.Rename("OFFICE.CUR.new", "OFFICE.CUR", kLocation);
  files_.SyncDirectory(kLocation);
  EXPECT_FALSE(files_.Exists("OFFICE.CUR.new"));
  EXPECT_EQ(files_.ReadFile("OFFICE.CUR", kLocation), "new");

  files_.Remove("OFFICE.CUR", kLocation);
  EXPECT_FALSE(files_.Exists("OFFICE.CUR"));
}

TEST_F(PosixFileSystemTest, MissingFilesAreErrorFileNotFound) {
  EXPECT_FALSE(files_.Exists("TRANSFER"));
  EXPECT_EQ(ErrorOf([&] { files_.ReadFile("TRANSFER", kLocation); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files_.Remove("TRANSFER", kLocation); }), error::kFileNotFound);
  EXPECT_EQ(ErrorOf([&] { files_.Rename("A.new", "A", kLocation); }), error::kFileNotFound);
}

TEST_F(PosixFileSystemTest, RefusesWhatIsNotARegularFile) {
  std::filesystem::create_directory(directory_ / "OFFICE.DAT");
  EXPECT_EQ(ErrorOf([&] { files_.ReadFile("OFFICE.DAT", kLocation); }), error::kAccessRefused);
  EXPECT_EQ(ErrorOf([&] { files_.WriteFileDurably("OFFICE.DAT", "x", kLocation); }),
            error::kAccessRefused);
  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo((directory_ / "OFFICE.CUR").c_str(), 0644), 0);
  EXPECT_EQ(ErrorOf([&] { files_.ReadFile("OFFICE.CUR", kLocation); }), error::kAccessRefused);
}

// The file system works in the folder it opened: not in the current folder, and still in the same
// folder once it is renamed or moved, as long as it holds it open.
TEST_F(PosixFileSystemTest, WorksInTheFolderItOpenedWhereverThatGoes) {
  std::filesystem::create_directories(directory_ / "week1" / "pool");
  PosixFileSystem pool((directory_ / "week1" / "pool").string());
  pool.WriteFileDurably("OFFICE.CUR", "before", kLocation);
  EXPECT_TRUE(std::filesystem::exists(directory_ / "week1" / "pool" / "OFFICE.CUR"));
  EXPECT_FALSE(files_.Exists("OFFICE.CUR"));

  // Moved to another parent under another name, with a new folder put at the old path.
  std::filesystem::rename(directory_ / "week1" / "pool", directory_ / "kept");
  std::filesystem::create_directory(directory_ / "week1" / "pool");
  pool.WriteFileDurably("OFFICE.CUR.new", "after", kLocation);
  pool.Rename("OFFICE.CUR.new", "OFFICE.CUR", kLocation);
  pool.SyncDirectory(kLocation);
  EXPECT_EQ(pool.ReadFile("OFFICE.CUR", kLocation), "after");
  std::ifstream moved(directory_ / "kept" / "OFFICE.CUR");
  std::string text;
  moved >> text;
  EXPECT_EQ(text, "after");
  EXPECT_TRUE(std::filesystem::is_empty(directory_ / "week1" / "pool"));

  // Its lock is the lock of the folder it holds, wherever that went.
  std::unique_ptr<FileLock> held = pool.TryLock(".", kLocation);
  ASSERT_TRUE(held);
  EXPECT_FALSE(pool.TryLock(".", kLocation));
  EXPECT_FALSE(PosixFileSystem((directory_ / "kept").string()).TryLock(".", kLocation));
  EXPECT_TRUE(PosixFileSystem((directory_ / "week1" / "pool").string()).TryLock(".", kLocation));
  held.reset();
  EXPECT_TRUE(PosixFileSystem((directory_ / "kept").string()).TryLock(".", kLocation));
}

TEST_F(PosixFileSystemTest, AFolderThatCannotBeOpenedIsADiskError) {
  { std::ofstream(directory_ / "plain") << "not a folder"; }
  struct Case {
    const char* name;
    std::string folder;
    int number;
  } cases[] = {
      {"missing", (directory_ / "missing").string(), error::kFileNotFound},
      {"a plain file", (directory_ / "plain").string(), error::kPathNotFound},
      {"below a plain file", (directory_ / "plain" / "pool").string(), error::kPathNotFound},
  };
  for (const Case& c : cases) {
    try {
      PosixFileSystem folder(c.folder);
      ADD_FAILURE() << c.name << ": opened";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), c.number) << c.name;
      EXPECT_EQ(e.location(), location::kFolderOpen) << c.name;
      EXPECT_EQ(e.detail(), c.folder) << c.name;
    }
  }
}

// A file that may grow no further fails as a full disk does: the program's file size limit stands
// in for the disk here (a write beyond it fails with EFBIG once SIGXFSZ is ignored).
// A file beyond the limit is refused by its size, before a byte of it is read: a sparse file of
// 3 GiB takes no memory.
TEST_F(PosixFileSystemTest, AFileBeyondTheLimitIsNotRead) {
  { std::ofstream(directory_ / "OFFICE.STA") << "1,2,3,4\r\n"; }
  EXPECT_EQ(files_.ReadFileUpTo("OFFICE.STA", 9, kLocation), "1,2,3,4\r\n");
  EXPECT_EQ(ErrorOf([&] { files_.ReadFileUpTo("OFFICE.STA", 8, kLocation); }), error::kOutOfMemory);
  std::filesystem::resize_file(directory_ / "OFFICE.STA", uintmax_t{3} << 30);
  try {
    files_.ReadFileUpTo("OFFICE.STA", size_t{1} << 20, kLocation);
    ADD_FAILURE() << "read a file beyond the limit";
  } catch (const NumberedError& e) {
    EXPECT_EQ(e.detail(), "OFFICE.STA holds 3221225472 bytes; at most 1048576 are read");
  }
}

TEST_F(PosixFileSystemTest, FullDiskIsErrorDiskFull) {
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  struct rlimit small = previous;
  small.rlim_cur = 4;
  auto previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = ErrorOf([&] { files_.WriteFileDurably("OFFICE.RES", "8,7,4\r\n", kLocation); });
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(number, error::kDiskFull);
}

// Links planted in the folder, each to a file outside it ("kept") or to nothing ("missing"): no
// write goes through them, and clean-up finds the dangling ones.
class PlantedLinkTest : public PosixFileSystemTest {
 protected:
  void SetUp() override {
    PosixFileSystemTest::SetUp();
    outside_ = directory_ / "outside";
    std::filesystem::create_directory(outside_);
    pool_ = directory_ / "pool";
    std::filesystem::create_directory(pool_);
    files_ = PosixFileSystem(pool_.string());
  }
  void Plant(const std::string& name, const std::string& target) {
    std::ofstream(outside_ / "kept") << "outside the pool";
    std::filesystem::remove(outside_ / "missing");
    std::filesystem::remove(pool_ / name);
    std::filesystem::create_symlink(outside_ / target, pool_ / name);
  }
  // The target of every link planted so far is as it was.
  void ExpectOutsideUntouched() {
    std::ifstream kept(outside_ / "kept");
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "outside the pool");
    EXPECT_FALSE(std::filesystem::exists(outside_ / "missing"));
  }
  std::string Bytes(const std::string& name) { return files_.ReadFile(name, kLocation); }

  std::filesystem::path outside_;
  std::filesystem::path pool_;
};

TEST_F(PlantedLinkTest, AReplacementNeverWritesThroughALink) {
  const std::vector<FileReplacement> set = {{"OFFICE.DAT", "new dat"},
                                            {"OFFICE.CUR", "new cur"},
                                            {"TRANSFER", "new transfer"},
                                            {"OFFICE.RES", "new res"},
                                            FileRemoval("OFFICE.STA")};
  // The copies, the marker, and TRANSFER itself: a link standing as a file of the set is
  // replaced by the new file, its target left alone.
  for (const char* name : {"OFFICE.DAT.new", "OFFICE.CUR.new", "TRANSFER.new", "OFFICE.RES.new",
                           "STORE.JNL", "TRANSFER", "OFFICE.STA"}) {
    for (const char* target : {"kept", "missing"}) {
      SCOPED_TRACE(std::string(name) + " to " + target);
      files_.WriteFileDurably("OFFICE.STA", "old sta", kLocation);
      Plant(name, target);
      ReplaceFiles(files_, set, kLocation);
      ExpectOutsideUntouched();
      for (const char* file : {"OFFICE.DAT", "OFFICE.CUR", "TRANSFER", "OFFICE.RES"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(pool_ / file)))
            << file;
      }
      EXPECT_EQ(Bytes("TRANSFER"), "new transfer");
      EXPECT_EQ(Bytes("OFFICE.RES"), "new res");
      EXPECT_FALSE(files_.Exists("OFFICE.STA"));
      EXPECT_FALSE(files_.Exists(name) && std::filesystem::is_symlink(pool_ / name));
    }
  }
}

// A file made new gets exactly the mode asked for, whatever the program's mask, and nothing that
// stands at its name (a file, a link to a file outside, a dangling link, a folder) is replaced,
// written through or removed.
TEST_F(PlantedLinkTest, AFileMadeNewHasItsModeAndReplacesNothing) {
  const mode_t mask = ::umask(077);
  files_.CreateFileDurably("tokens.csv", "secret", 0600, kLocation);
  files_.CreateFileDurably("send.csv", "for a mail merge", 0644, kLocation);
  ::umask(mask);
  EXPECT_EQ(Bytes("tokens.csv"), "secret");
  EXPECT_EQ(std::filesystem::status(pool_ / "tokens.csv").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(std::filesystem::status(pool_ / "send.csv").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read | std::filesystem::perms::others_read);

  std::filesystem::create_directory(pool_ / "folder");
  Plant("kept-link", "kept");
  Plant("dangling-link", "missing");
  for (const char* name : {"tokens.csv", "kept-link", "dangling-link", "folder"}) {
    try {
      files_.CreateFileDurably(name, "replacing", 0600, kLocation);
      ADD_FAILURE() << name << ": made over what stood there";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), error::kAccessRefused) << name;
    }
  }
  EXPECT_EQ(Bytes("tokens.csv"), "secret");
  EXPECT_TRUE(std::filesystem::is_symlink(pool_ / "kept-link"));
  EXPECT_TRUE(std::filesystem::is_symlink(pool_ / "dangling-link"));
  EXPECT_TRUE(std::filesystem::is_directory(pool_ / "folder"));
  ExpectOutsideUntouched();
}

// A whole file put in place with an exact mode (as the picks files are): a link at its name or at
// its copy's is replaced by a file of that mode, and nothing is written through it.
TEST_F(PlantedLinkTest, AWholeFileWithItsModeReplacesALinkAndNeverWritesThroughIt) {
  for (const char* name : {"gathered.csv", "gathered.csv.new"}) {
    for (const char* target : {"kept", "missing"}) {
      SCOPED_TRACE(std::string(name) + " to " + target);
      Plant(name, target);
      const mode_t mask = ::umask(077);
      ReplaceWholeFiles(files_, {{"gathered.csv", "the picks"}}, 0640, kLocation, kLocation);
      ::umask(mask);
      ExpectOutsideUntouched();
      EXPECT_EQ(Bytes("gathered.csv"), "the picks");
      EXPECT_EQ(std::filesystem::symlink_status(pool_ / "gathered.csv").permissions(),
                std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                    std::filesystem::perms::group_read);
      EXPECT_FALSE(files_.Exists("gathered.csv.new"));
      std::filesystem::remove(pool_ / "gathered.csv");
    }
  }
}

TEST_F(PlantedLinkTest, CleanUpRemovesLinksInPlaceOfCopiesAndMarker) {
  const std::vector<std::string> poolFiles = {"OFFICE.CUR", "OFFICE.RES", "OFFICE.STA"};
  files_.WriteFileDurably("OFFICE.CUR", "cur", kLocation);
  for (const char* name : {"OFFICE.CUR.new", "OFFICE.RES.new", "OFFICE.STA.new", "STORE.JNL"}) {
    for (const char* target : {"kept", "missing"}) {
      SCOPED_TRACE(std::string(name) + " to " + target);
      Plant(name, target);
      RecoverInterruptedStore(files_, poolFiles);
      EXPECT_FALSE(std::filesystem::is_symlink(pool_ / name));
      ExpectOutsideUntouched();
      EXPECT_EQ(Bytes("OFFICE.CUR"), "cur");
      EXPECT_FALSE(files_.Exists("OFFICE.RES"));
    }
  }
}

}  // namespace
}  // namespace scorvane
