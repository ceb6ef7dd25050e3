/*
 * Settles where export files go and which pools are read, loads a week, and writes and reports the
 * files. A week's words go through WeekLocation first, because RefuseAPoolGivenTwice compares the
 * folders and names it has resolved. ExportFolder merely chooses the folder; WriteExportFiles
 * makes it.
 */
#include "command/export_shared.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <tuple>

#include "base/refusal.h"
#include "command/damaged_pool.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

// Compares what the paths lead to, not their spelling, so "week1" and "./week1/" are the same. A
// path that cannot be looked up counts as different instead of throwing.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code failure;
  return std::filesystem::equivalent(a, b, failure) && !failure;
}

}  // namespace

std::string ExportFolder(const std::string& out, const std::vector<std::string>& poolFolders) {
  // The pools' folders matter for the default alone: "--out ." passes even where an omitted --out
  // is refused.
  if (out.empty()) {
    for (const std::string& folder : poolFolders) {
      if (SameFolder(".", folder)) {
        throw Refusal(
            "the current folder holds the pool; nothing is written beside a pool's files unless "
            "--out says so (--out FOLDER, or --out . to write here all the same)");
      }
    }
    return ".";
  }
  return out;
}

PoolLocation WeekLocation(const std::string& pool) {
  namespace fs = std::filesystem;
  std::error_code failure;
  PoolLocation location;
  // A folder leaves the name empty for FindPool to settle. Anything else is split at its last
  // part: "week1/OFFICE" gives week1 and OFFICE, and "OFFICE" alone gives "." and OFFICE. A folder
  // that does not exist takes the second way too.
  if (fs::is_directory(pool, failure)) {
    location.folder = pool;
  } else {
    fs::path path(pool);
    location.folder = path.has_parent_path() ? path.parent_path().string() : ".";
    location.name = path.filename().string();
  }
  location.name = FindPool(location);
  return location;
}

// The two lists run in parallel: given[i] is the word that locations[i] was made from, and is used
// in the messages.
void RefuseAPoolGivenTwice(const std::vector<std::string>& given,
                           const std::vector<PoolLocation>& locations) {
  std::map<std::tuple<dev_t, ino_t, std::string>, size_t> seen;
  for (size_t i = 0; i < locations.size(); ++i) {
    struct stat folder {};
    // stat follows links, so a link to a folder yields the device and inode of the folder itself.
    if (stat(locations[i].folder.c_str(), &folder) != 0) {
      throw Refusal(given[i], std::string("cannot read its folder: ") + std::strerror(errno));
    }
    // emplace leaves an earlier entry as it is, so on a repeat first points to the week that had
    // the pool before.
    auto [first, isNew] =
        seen.emplace(std::tuple(folder.st_dev, folder.st_ino, locations[i].name), i);
    if (!isNew) {
      // Weeks are counted from 1 for the reader: with week1, week2 and ./week1/, the third finds
      // index 0 and is told it is the same as week 1.
      throw Refusal(given[i], "the same pool as week " + std::to_string(first->second + 1) + " (" +
                                  given[first->second] +
                                  "); each week must be a pool of its own, given once");
    }
  }
}

std::unique_ptr<exporting::Week> LoadWeekOf(const std::string& folder, const std::string& name,
                                            exporting::TiebreakRule rule, bool withTies) {
  PosixFileSystem files = FolderFiles(folder);
  try {
    return exporting::LoadWeek(
        files, name, {.rule = rule, .shownAs = name + " in " + folder, .withTies = withTies});
  } catch (const PoolFileError& failure) {
    // The failure knows its file but not the folder, so it is turned into the operator's message
    // here, where both are at hand. Other exceptions pass through.
    throw DamagedPoolFile(failure, name, folder);
  }
}

// rule is bound by reference and must outlive the parsing. Without the option it keeps the
// caller's value, so closest is the default only if the caller starts with it.
void AddTiebreakOption(CLI::App& command, exporting::TiebreakRule& rule) {
  const std::map<std::string, exporting::TiebreakRule> rules = {
      {"closest", exporting::TiebreakRule::kClosest},
      {"not-over", exporting::TiebreakRule::kNotOver}};
  command
      .add_option("--tiebreak", rule,
                  "how equal points are settled: the guess of the last game's total points "
                  "closest to it (closest, the default) or closest without going over "
                  "(not-over); still equal, the most correct picks")
      ->type_name("RULE")
      ->transform(OneOfTheWords(rules));
}

// As with the tiebreak rule, the default named in the help is the value the caller put in style.
void AddCsvStyleOption(CLI::App& command, exporting::SheetStyle& style) {
  const std::map<std::string, exporting::SheetStyle> styles = {
      {"comma", exporting::SheetStyle::kComma}, {"semicolon", exporting::SheetStyle::kSemicolon}};
  command
      .add_option("--csv-style", style,
                  "how the spreadsheet files separate their fields: comma (with a decimal point, "
                  "the default) or semicolon (with a decimal comma, as spreadsheet programs "
                  "expect in many European locales); both are UTF-8 with a byte order mark")
      ->type_name("STYLE")
      ->transform(OneOfTheWords(styles));
}

void WriteExportFiles(const std::string& folder, const std::vector<exporting::ExportFile>& files) {
  MakeFolderIfMissing(folder);
  PosixFileSystem disk = FolderFiles(folder);
  exporting::WriteExport(disk, files);
}

void ReportWritten(CommandEnvironment& environment, const std::vector<exporting::ExportFile>& files,
                   const std::string& folder) {
  std::string names;
  for (size_t i = 0; i < files.size(); ++i) {
    // For three files the separator is ", " before the second (2 is not 3) and " and " before the
    // third (3 equals 3).
    if (i > 0) names += i + 1 == files.size() ? " and " : ", ";
    names += files[i].name;
  }
  WriteVisibleLines(environment.out,
                    "Wrote " + names + (folder == "." ? " here" : " in " + folder) + ".");
}

}  // namespace scorvane::command
