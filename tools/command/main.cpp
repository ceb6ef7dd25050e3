#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>

#include "command/command_output.h"
#include "command/pool_command.h"

namespace {

// The module beside this command.
std::string ModuleBesideThisCommand() {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return "scorvane";
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + "scorvane";
}

}  // namespace

// The front end of a pool: scorvane-pool SUBCOMMAND [options]; see --help.
int main(int argc, char** argv) {
  scorvane::command::CommandOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  // What goes to stderr comes after what went to stdout before it, as with a terminal's streams.
  std::cerr.tie(&out);
  // The module takes over this process (and the terminal) in the current folder.
  auto execModule = [&out](const std::string& module) {
    out.flush();
    execl(module.c_str(), module.c_str(), static_cast<char*>(nullptr));
    std::cerr << "scorvane-pool: cannot start the module " << module << ": " << std::strerror(errno)
              << '\n';
    return scorvane::command::kStatusFailed;
  };
  scorvane::command::CommandEnvironment environment{out, std::cerr, execModule,
                                                    ModuleBesideThisCommand(),
                                                    [&output] { return output.TakeBack(); }};
  return scorvane::command::RunPoolCommand(std::vector<std::string>(argv + 1, argv + argc),
                                           environment);
}
