/*
 * Runs the two lookups, FindModule and FindPart, against real files laid out in the fixture's
 * scratch folder. Each test places files, asks for a path and compares it with the exact string
 * expected, so the order in which places are tried is checked along with what counts as found.
 */
#include "command/installed_parts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temporary_folder.h"

namespace scorvane::command {
namespace {

namespace fs = std::filesystem;

// In the scratch folder as the current one: an empty entry of PATH is the folder the command is run
// from.
class InstalledPartsTest : public testing::CommandLineFolderTest {
 protected:
  // A file at the path (folders made), executable or not.
  static void Place(const fs::path& path, bool executable) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, before the permissions change.
    // A file made owner_read first could not then be opened for writing by an ordinary user.
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read);
  }
  std::string At(const std::string& relative) const { return (directory_ / relative).string(); }
};

TEST_F(InstalledPartsTest, TheModuleBesideTheCommandThenOnThePath) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, bool>> files;  // relative path, executable
    const char* searchPath;                           // folders relative to the scratch folder
    const char* found;
  } cases[] = {
      {"beside the command", {{"bin/scorvane", true}, {"path1/scorvane", true}}, "path1", "bin"},
      {"on the path, its first",
       {{"path2/scorvane", true}, {"path3/scorvane", true}},
       "path1:path2:path3",
       "path2"},
      {"beside but not executable",
       {{"bin/scorvane", false}, {"path1/scorvane", true}},
       "path1",
       "path1"},
      {"a folder of that name on the path",
       {{"path1/scorvane/x", true}, {"path2/scorvane", true}},
       "path1:path2",
       "path2"},
      {"nowhere: the path beside, to be named when it fails", {}, "path1", "bin"},
  };
  for (const Case& c : cases) {
    // What the case before left behind would be found again, so the four folders go first;
    // remove_all accepts one that is not there.
    fs::remove_all(directory_ / "bin");
    for (const char* folder : {"path1", "path2", "path3"}) fs::remove_all(directory_ / folder);
    for (const auto& [path, executable] : c.files) Place(directory_ / path, executable);
    std::string searchPath;
    // Rewrites each entry as a path in the scratch folder: "path1:path2" becomes At("path1") + ":"
    // + At("path2"). The last entry has no colon, so both ends are capped at what is left.
    for (std::string_view rest = c.searchPath; !rest.empty();) {
      size_t end = std::min(rest.find(':'), rest.size());
      searchPath += (searchPath.empty() ? "" : ":") + At(std::string(rest.substr(0, end)));
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    EXPECT_EQ(FindModule(At("bin"), searchPath), At(c.found) + "/scorvane") << c.name;
  }
}

TEST_F(InstalledPartsTest, AnEmptyPathEntryIsTheCurrentFolderAndNoPathIsNone) {
  Place(directory_ / "scorvane", true);
  // The executable in the current folder must not be found here: an empty list has no entries at
  // all, not one empty entry.
  EXPECT_EQ(FindModule(At("bin"), ""), At("bin") + "/scorvane");
  // The colon at the end leaves an empty second entry, which starts at 13, the length of the list,
  // and is still looked at.
  EXPECT_EQ(FindModule(At("bin"), "/nonexistent:"), "./scorvane");
}

TEST_F(InstalledPartsTest, APartInTheInstalledTreeBeforeOneBesideTheCommand) {
  // Neither file is executable, since a part has only to exist. Taking the files away one by one
  // then shows the fallback and, at last, no result.
  Place(directory_ / "usr/lib/scorvane/part.so", false);
  Place(directory_ / "usr/bin/part.so", false);
  EXPECT_EQ(FindPart(At("usr/bin"), "../lib/scorvane/part.so", "part.so"),
            At("usr/lib/scorvane/part.so"));
  fs::remove(directory_ / "usr/lib/scorvane/part.so");
  EXPECT_EQ(FindPart(At("usr/bin"), "../lib/scorvane/part.so", "part.so"), At("usr/bin/part.so"));
  fs::remove(directory_ / "usr/bin/part.so");
  EXPECT_EQ(FindPart(At("usr/bin"), "../lib/scorvane/part.so", "part.so"), std::nullopt);
}

}  // namespace
}  // namespace scorvane::command
