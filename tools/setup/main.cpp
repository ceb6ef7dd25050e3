/*
 * Runs the set-up command: reads both spreadsheet files whole, has the pool set up in the chosen
 * folder and, when asked, replaces its own process with the module. The input files are read and
 * the module's path is settled before the change of folder, because relative paths count from
 * where the command was started. The exit status is 2 for a command line that does not parse and 1
 * for a file, folder or module that fails; otherwise RunSetup's status is passed on.
 */
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "pool/posix_file_system.h"
#include "setup/setup_command.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream content;
  // An empty file sets the fail bit of `content`, not of `file`, so it still counts as read and
  // gives empty bytes.
  content << file.rdbuf();
  bytes = content.str();
  return !file.bad();
}

// The module beside this command, as an absolute path (the command changes folder before it
// starts the module).
std::string ModuleBesideThisCommand() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "scorvane";
  // readlink adds no terminating null, so the string is built from the length it returned.
  std::string path(self, static_cast<size_t>(length));
  // Keeps everything up to the last slash: "/opt/bin/scorvane-setup" gives "/opt/bin/scorvane".
  return path.substr(0, path.rfind('/') + 1) + "scorvane";
}

std::string Absolute(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

}  // namespace

// Creates a pool from two spreadsheet files and, when asked, starts the module on it.
int main(int argc, char** argv) {
  using namespace scorvane::setup;
  std::string error;
  std::optional<SetupCommandLine> line = ParseSetupCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), TodayAsPoolDate(), error);
  if (!line) {
    std::cerr << "scorvane-setup: " << error << "\n\n" << SetupUsage();
    return 2;
  }
  if (line->help) {
    std::cout << SetupUsage();
    return 0;
  }
  std::string teamsCsv, picksCsv;
  for (auto [path, bytes] :
       {std::pair{&line->teamsPath, &teamsCsv}, {&line->picksPath, &picksCsv}}) {
    if (!ReadWholeFile(*path, *bytes)) {
      std::cerr << "scorvane-setup: cannot read " << *path << ": " << std::strerror(errno) << '\n';
      return 1;
    }
  }
  std::string module =
      line->modulePath.empty() ? ModuleBesideThisCommand() : Absolute(line->modulePath);
  if (chdir(line->folder.c_str()) != 0) {
    std::cerr << "scorvane-setup: cannot use the folder " << line->folder << ": "
              << std::strerror(errno) << '\n';
    return 1;
  }
  scorvane::PosixFileSystem folder;
  int status = RunSetup(*line, teamsCsv, picksCsv, folder, std::cout, std::cerr);
  if (status != 0 || !line->start) return status;

  // execl discards this process's memory, and text still buffered in std::cout would be lost with
  // it.
  std::cout.flush();
  // Returns only when it fails, so the lines after it are the error path.
  execl(module.c_str(), module.c_str(), static_cast<char*>(nullptr));
  std::cerr << "scorvane-setup: cannot start the module " << module << ": " << std::strerror(errno)
            << '\n';
  return 1;
}
