/*
 * Parses the command line, enters the pool's folder, settles the pool's name and hands over to
 * RunChances, whose result becomes the exit status. Earlier failures go to standard error, with
 * status 2 for a bad command line and 1 for the folder or the name.
 */
#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "chances/chances_command.h"
#include "pool/posix_file_system.h"

// Tells, from a pool's files, who can still finish first over every outcome of the games left.
int main(int argc, char** argv) {
  using namespace scorvane::chances;
  std::string error;
  std::optional<ChancesCommandLine> line =
      ParseChancesCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::cerr << "scorvane-chances: " << error << "\n\n" << ChancesUsage();
    return 2;
  }
  if (line->help) {
    std::cout << ChancesUsage();
    return 0;
  }
  // This comes before the listing and the run because both work from the current directory.
  if (chdir(line->folder.c_str()) != 0) {
    std::cerr << "scorvane-chances: cannot use the folder " << line->folder << ": "
              << std::strerror(errno) << '\n';
    return 1;
  }
  if (line->poolName.empty()) {
    std::vector<std::string> names;
    // If the folder cannot be listed, names stays empty and PoolNameAmong decides on that.
    if (DIR* folder = opendir(".")) {
      while (dirent* entry = readdir(folder)) names.emplace_back(entry->d_name);
      closedir(folder);
    }
    std::optional<std::string> name = PoolNameAmong(names, error);
    if (!name) {
      std::cerr << "scorvane-chances: " << error << '\n';
      return 1;
    }
    line->poolName = *name;
  }
  scorvane::PosixFileSystem folder;
  return RunChances(*line, folder, std::cout, std::cerr);
}
