/*
 * Checks WriteExport against an in-memory folder, first when everything succeeds and then with
 * each operation failing in turn. The failing runs take their list of operations from the log of
 * one successful run, so they follow whatever steps WriteExport takes.
 */
#include "export/export_files.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "support/failing_file_system.h"

namespace scorvane::exporting {
namespace {

const std::vector<ExportFile> kNew = {{"OFFICE.html", "new page"},
                                      {"OFFICE-standings.csv", "new standings"},
                                      {"OFFICE-picks.csv", "new picks"},
                                      {"OFFICE-results.csv", "new results"}};

// A folder holding last week's export and a page of something else.
MemoryFileSystem LastExport() {
  // OFFICE-results.csv is absent, so an export has to create one file as well as replace three.
  MemoryFileSystem folder;
  folder.Put("OFFICE.html", "old page");
  folder.Put("OFFICE-standings.csv", "old standings");
  folder.Put("OFFICE-picks.csv", "old picks");
  folder.Put("index.html", "not ours");
  return folder;
}

TEST(WriteExportTest, EveryFileReplacedAndNoCopyLeft) {
  MemoryFileSystem folder = LastExport();
  WriteExport(folder, kNew);
  EXPECT_EQ(folder.files(),
            (std::map<std::string, std::string>{{"OFFICE.html", "new page"},
                                                {"OFFICE-standings.csv", "new standings"},
                                                {"OFFICE-picks.csv", "new picks"},
                                                {"OFFICE-results.csv", "new results"},
                                                {"index.html", "not ours"}}));
}

TEST(WriteExportTest, AFailureBeforeTheRenamesLeavesTheFolderAsItWas) {
  testing::FailingFileSystem done(LastExport());
  WriteExport(done, kNew);
  const std::vector<std::string> operations = done.log();
  bool renamed = false;
  // Operations count from 1, the log from 0: failure n hits operations[n - 1]. Each round starts
  // from a fresh folder.
  for (size_t n = 1; n <= operations.size(); ++n) {
    testing::FailingFileSystem folder(LastExport());
    folder.FailOperation(static_cast<int>(n), ENOSPC);
    EXPECT_THROW(WriteExport(folder, kNew), NumberedError) << operations[n - 1];
    for (const auto& [name, bytes] : folder.files()) {
      EXPECT_EQ(name.find(".new"), std::string::npos) << "a copy left after " << operations[n - 1];
    }
    // From the second rename on, only a failing disk can stop the step halfway.
    if (operations[n - 1].rfind("rename", 0) == 0) {
      // The first rename must still leave everything old when it fails. At the second, one file is
      // already new, so the comparison below no longer applies.
      if (renamed) break;
      renamed = true;
    }
    EXPECT_EQ(folder.files(), LastExport().files()) << operations[n - 1];
  }
  // Without this, a log holding no rename would pass unnoticed.
  EXPECT_TRUE(renamed);
}

}  // namespace
}  // namespace scorvane::exporting
