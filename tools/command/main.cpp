#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/colour_choice.h"
#include "command/command_output.h"
#include "command/installed_parts.h"
#include "command/pool_command.h"

// The front end of a pool: scorvane-pool SUBCOMMAND [options]; see --help.
int main(int argc, char** argv) {
  scorvane::command::CommandOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  // What goes to stderr comes after what went to stdout before it, as with a terminal's streams.
  // The tie goes with `out`: the streams are flushed once more at exit, after main's locals.
  std::cerr.tie(&out);
  struct Untie {
    ~Untie() { std::cerr.tie(nullptr); }
  } untie;
  // The module takes over this process (and the terminal) in the pool's folder, which becomes the
  // current one only now, for the module: it works on the files of its current folder.
  auto execModule = [&out](const std::string& module, int folder) {
    out.flush();
    if (fchdir(folder) != 0) {
      std::cerr << "scorvane-pool: cannot start the module in the pool's folder: "
                << std::strerror(errno) << '\n';
      return scorvane::command::kStatusFailed;
    }
    execl(module.c_str(), module.c_str(), static_cast<char*>(nullptr));
    scorvane::command::WriteVisibleLines(
        std::cerr, "scorvane-pool: cannot start the module " + module + ": " +
                       std::strerror(errno) +
                       " (it is looked for beside scorvane-pool, then on PATH; --module names "
                       "another)");
    return scorvane::command::kStatusFailed;
  };
  const std::string folder = scorvane::command::CommandFolder();
  scorvane::command::CommandEnvironment environment{
      out,
      std::cerr,
      execModule,
      [&folder] {
        const char* searchPath = std::getenv("PATH");
        return scorvane::command::FindModule(folder, searchPath ? searchPath : "");
      },
      [&output] { return output.TakeBack(); },
      folder,
      scorvane::command::ProgressStyleFor(isatty(STDERR_FILENO) != 0, std::getenv("TERM"),
                                          scorvane::ColourTurnedOff())};
  return scorvane::command::RunPoolCommand(std::vector<std::string>(argv + 1, argv + argc),
                                           environment);
}
