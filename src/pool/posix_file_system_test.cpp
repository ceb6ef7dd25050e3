#include "pool/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/error.h"

namespace scorvane {
namespace {

constexpr int kLocation = 1998;

// Runs each test inside a fresh temporary directory, which becomes the current directory.
class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "pool-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(directory_);
  }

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

  PosixFileSystem files_;
  std::filesystem::path previous_;
  std::filesystem::path directory_;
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
  std::filesystem::create_directory("OFFICE.DAT");
  EXPECT_EQ(ErrorOf([&] { files_.ReadFile("OFFICE.DAT", kLocation); }), error::kAccessRefused);
  EXPECT_EQ(ErrorOf([&] { files_.WriteFileDurably("OFFICE.DAT", "x", kLocation); }),
            error::kAccessRefused);
  // A FIFO without a writer would block an ordinary open for ever.
  ASSERT_EQ(::mkfifo("OFFICE.CUR", 0644), 0);
  EXPECT_EQ(ErrorOf([&] { files_.ReadFile("OFFICE.CUR", kLocation); }), error::kAccessRefused);
}

TEST_F(PosixFileSystemTest, FullDiskIsErrorDiskFull) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  EXPECT_EQ(ErrorOf([&] { files_.WriteFileDurably("/dev/full", "8,7,4\r\n", kLocation); }),
            error::kDiskFull);
}

}  // namespace
}  // namespace scorvane
