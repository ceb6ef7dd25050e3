/*
 * Checks which files ReadInputFile accepts and the exact words it refuses others with, using real
 * files, a FIFO, a folder and a device. RequiredInputFile runs on the same refused paths and must
 * give the same reason. The files are made under directory_, which the fixture's base class
 * provides.
 */
#include "common/input_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/refusal_of.h"
#include "support/temporary_folder.h"

namespace scorvane::common {
namespace {

namespace fs = std::filesystem;

class InputFileTest : public testing::TemporaryFolderTest {
 protected:
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }
};

// What could feed the reader without end, or fill the memory, is refused before it is read.
TEST_F(InputFileTest, ReadsOnlyRegularFilesOfASaneSize) {
  std::ofstream(Path("teams.csv")) << "Team,Short\nA,A\n";
  // The FIFO has no writer, so an open that waits for one would hang the test instead of failing
  // it.
  ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
  std::ofstream(Path("large.csv")).close();
  // Sets the length without writing the content here: one byte over the limit, and below exactly
  // at it, since maxBytes itself is still allowed.
  fs::resize_file(Path("large.csv"), kSpreadsheetFile.maxBytes + 1);
  std::ofstream(Path("limit.csv")).close();
  fs::resize_file(Path("limit.csv"), kSpreadsheetFile.maxBytes);

  std::string problem;
  EXPECT_EQ(ReadInputFile(Path("teams.csv"), problem), "Team,Short\nA,A\n");
  EXPECT_EQ(ReadInputFile(Path("limit.csv"), problem)->size(), kSpreadsheetFile.maxBytes);
  const std::string folder = directory_.string();
  // A path and the whole message it must give. The folder opens for reading without an error, so
  // it is the check for a regular file that turns it down; the missing file already fails at open.
  struct Case {
    std::string path;
    std::string problem;
  } refused[] = {
      {"/dev/zero", "/dev/zero is not a regular file; give a spreadsheet saved as CSV"},
      {Path("fifo"), Path("fifo") + " is not a regular file; give a spreadsheet saved as CSV"},
      {folder, folder + " is not a regular file; give a spreadsheet saved as CSV"},
      {Path("large.csv"),
       Path("large.csv") + " is larger than 16 MB; a pool's spreadsheet is a few kilobytes"},
      {Path("none.csv"), "cannot read " + Path("none.csv") + ": No such file or directory"},
  };
  for (const Case& c : refused) {
    // Empties the text of the case before, so that a message left over cannot pass for this one.
    problem.clear();
    EXPECT_FALSE(ReadInputFile(c.path, problem)) << c.path;
    EXPECT_EQ(problem, c.problem);
    // A file the command cannot go without is refused in the same words.
    std::optional<Refusal> refusal = testing::RefusalOf([&] { RequiredInputFile(c.path); });
    // Fatal, because refusal is dereferenced on the next line.
    ASSERT_TRUE(refusal) << c.path;
    EXPECT_EQ(refusal->Reason(), c.problem);
  }
  EXPECT_EQ(RequiredInputFile(Path("teams.csv")), "Team,Short\nA,A\n");
}

// A kind with a limit of 8 bytes shows that the size and the words come from the argument and not
// from the default: eight bytes are read, nine are refused with kTiny's own texts.
TEST_F(InputFileTest, TheLimitIsTheKinds) {
  constexpr InputFileKind kTiny{8, "8 bytes", "a small file", "a few bytes will do"};
  std::ofstream(Path("eight")) << "12345678";
  std::ofstream(Path("nine")) << "123456789";
  std::string problem;
  EXPECT_EQ(ReadInputFile(Path("eight"), problem, kTiny), "12345678");
  EXPECT_FALSE(ReadInputFile(Path("nine"), problem, kTiny));
  EXPECT_EQ(problem, Path("nine") + " is larger than 8 bytes; a few bytes will do");
}

}  // namespace
}  // namespace scorvane::common
