#include "pool/file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "support/failing_file_system.h"

namespace scorvane {
namespace {

using Files = std::map<std::string, std::string>;
constexpr int kLocation = 1234;

// The gathered picks replace the file at once or not at all, and leave no new file beside it.
TEST(ReplaceWholeFilesTest, AFailingDiskLeavesTheOldFileOrTheNewWhole) {
  struct Case {
    const char* name;
    testing::FailingFileSystem::Op failing;
    const char* left;
  } cases[] = {
      {"the new file not made", testing::FailingFileSystem::Op::kCreate, "old picks"},
      {"the new file not renamed", testing::FailingFileSystem::Op::kRename, "old picks"},
      {"the folder not flushed", testing::FailingFileSystem::Op::kSyncDirectory, "new picks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FailingFileSystem folder;
    folder.Put("picks.csv", "old picks");
    folder.FailOperation(c.failing, 1, EIO);
    EXPECT_THROW(
        ReplaceWholeFiles(folder, {{"picks.csv", "new picks"}}, 0644, kLocation, kLocation),
        NumberedError);
    EXPECT_EQ(folder.files(), (Files{{"picks.csv", c.left}}));
  }
}

// A copy that a crash left at a copy's name goes before the copy is made, whichever way copies
// are made; the failure of one copy takes the others written before it away again.
TEST(ReplaceWholeFilesTest, ACopyLeftBehindGoesAndAFailedOneTakesTheOthersAway) {
  for (CopyMode mode : {CopyMode{}, CopyMode{0600}}) {
    SCOPED_TRACE(mode ? "exact mode" : "the program's mask");
    MemoryFileSystem folder;
    folder.Put("a.csv", "old a");
    folder.Put("a.csv.new", "left by a crash");
    ReplaceWholeFiles(folder, {{"a.csv", "new a"}, {"b.csv", "new b"}}, mode, kLocation, kLocation);
    EXPECT_EQ(folder.files(), (Files{{"a.csv", "new a"}, {"b.csv", "new b"}}));

    testing::FailingFileSystem failing(folder);
    failing.FailOperation(
        mode ? testing::FailingFileSystem::Op::kCreate : testing::FailingFileSystem::Op::kWrite, 2,
        ENOSPC);
    try {
      ReplaceWholeFiles(failing, {{"a.csv", "newer a"}, {"b.csv", "newer b"}}, mode, kLocation,
                        kLocation + 1);
      ADD_FAILURE() << "the failing copy was not told";
    } catch (const NumberedError& failure) {
      EXPECT_EQ(failure.number(), error::kDiskFull);
      EXPECT_EQ(failure.location(), kLocation);
    }
    EXPECT_EQ(failing.files(), (Files{{"a.csv", "new a"}, {"b.csv", "new b"}}));
  }
}

// Only plain names of the folder, each once: anything else is refused before a byte is written.
TEST(ReplaceWholeFilesTest, NamesOutsideTheFolderOrGivenTwiceAreRefused) {
  const std::vector<std::vector<NewFile>> refused = {
      {{"", "x"}}, {{"..", "x"}}, {{"sub/a.csv", "x"}}, {{"a.csv", "x"}, {"a.csv", "y"}}};
  for (const std::vector<NewFile>& files : refused) {
    SCOPED_TRACE(files.front().name);
    testing::FailingFileSystem folder;
    try {
      ReplaceWholeFiles(folder, files, std::nullopt, kLocation, kLocation);
      ADD_FAILURE() << "not refused";
    } catch (const NumberedError& failure) {
      EXPECT_EQ(failure.number(), error::kAccessRefused);
    }
    EXPECT_TRUE(folder.log().empty());
  }
}

}  // namespace
}  // namespace scorvane
