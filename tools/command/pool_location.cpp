/*
 * Turns what the user typed about a pool into a folder and a name the subcommands can work with,
 * and opens, makes or writes into folders for them. The order matters: the options are added
 * before the line is read, the words are shifted after it, and only then is the name looked up,
 * since an empty name makes the lookup search the folder. Failures the user can mend leave as
 * Refusal, with a message naming the folder.
 */
#include "command/pool_location.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/error.h"
#include "base/refusal.h"

namespace scorvane::command {

namespace {

constexpr std::string_view kCurrentEnding = ".CUR";

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void AddPoolLocation(CLI::App& subcommand, PoolLocation& location) {
  subcommand.add_option("--dir", location.folder, "the folder of the pool's files")
      ->type_name("FOLDER")
      ->default_str(".");
  subcommand.add_option("NAME", location.name,
                        "the pool's name (default: the one pool in the folder)");
}

void NameOnlyBeforeEveryWord(PoolLocation& location, const std::vector<std::string*>& words) {
  if (words.empty() || !words.back()->empty() || location.name.empty()) return;
  // Runs from the back so that each word is moved on before its place is overwritten: with NAME
  // "8", GAME "LAC" and RESULT empty, RESULT takes "LAC", then GAME takes "8".
  for (size_t i = words.size() - 1; i > 0; --i) *words[i] = std::move(*words[i - 1]);
  *words.front() = std::move(location.name);
  // A moved-from string holds an unspecified value, and FindPool needs it empty to look for the
  // folder's one pool.
  location.name.clear();
}

std::string FindPool(const PoolLocation& location) {
  namespace fs = std::filesystem;
  std::error_code failure;
  if (!location.name.empty()) {
    fs::path current = fs::path(location.folder) / (location.name + std::string(kCurrentEnding));
    if (fs::is_regular_file(current, failure)) return location.name;
    std::string hint;
    // Looked up from the current folder, not within location.folder, as a --dir argument would be.
    if (fs::is_directory(location.name, failure)) {
      hint = "; " + location.name + " is a folder: give it with --dir " + location.name;
    } else if (location.folder == ".") {
      hint = "; give the folder of a pool elsewhere with --dir FOLDER";
    }
    throw Refusal("no pool " + location.name + " in " + location.folder + " (no " +
                  current.filename().string() + ")" + hint);
  }
  std::vector<std::string> pools;
  fs::directory_iterator entries(location.folder, failure);
  if (failure) {
    throw Refusal("cannot read the folder " + location.folder + ": " + failure.message());
  }
  for (const fs::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    // The size test passes over a file called just ".CUR", which would give an empty name.
    if (name.size() > kCurrentEnding.size() && name.ends_with(kCurrentEnding) &&
        entry.is_regular_file(failure)) {
      pools.push_back(name.substr(0, name.size() - kCurrentEnding.size()));
    }
  }
  if (pools.size() == 1) return pools.front();
  if (pools.empty()) {
    throw Refusal("no pool in " + location.folder + " (no .CUR file); give its folder with --dir");
  }
  // Directory order is unspecified; sorting gives the same message on each run.
  std::sort(pools.begin(), pools.end());
  throw Refusal("several pools in " + location.folder + " (" + Joined(pools) +
                "); give the pool's name");
}

PosixFileSystem FolderFiles(const std::string& folder) {
  try {
    return PosixFileSystem(folder);
  } catch (const NumberedError& failure) {
    throw Refusal("cannot use the folder " + folder + " (" + failure.what() + ")");
  }
}

void ReplaceFileAtPath(const std::string& path, std::string_view bytes, unsigned mode,
                       int location) {
  const size_t slash = path.rfind('/');
  // The slash stays with the folder, so "/a.csv" opens "/" and not an empty path.
  PosixFileSystem folder =
      FolderFiles(slash == std::string::npos ? "." : path.substr(0, slash + 1));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  ReplaceWholeFiles(folder, {{name, bytes}}, mode, location, location);
}

bool MakeFolderIfMissing(const std::string& folder) {
  if (mkdir(folder.c_str(), 0755) == 0) return true;
  if (errno == EEXIST) return false;
  throw Refusal("cannot make the folder " + folder + ": " + std::strerror(errno));
}

}  // namespace scorvane::command
