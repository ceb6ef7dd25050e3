#pragma once

#include <optional>
#include <string>

namespace scorvane::command {

// The parts that come with scorvane-pool (the module, the PDF converter, the sample pool) are
// found from the folder of the running command: in the installed tree at a path relative to it
// (so a tree installed or unpacked anywhere finds its own parts), else beside it (the build
// folder).

// The folder of the running program; where the system cannot tell (no /proc, as in a chroot or a
// sandbox), the folder the build installs it in (an absolute path, never the current folder).
std::string CommandFolder();

// commandFolder/installedPath when it exists, else commandFolder/buildPath when that exists, else
// nothing.
std::optional<std::string> FindPart(const std::string& commandFolder,
                                    const std::string& installedPath, const std::string& buildPath);

// The module to start: the executable `scorvane` beside the command, else the first on the
// search path (a PATH list; an empty entry is the current folder), else the path beside the
// command, whose start then fails with a message naming it.
std::string FindModule(const std::string& commandFolder, const std::string& searchPath);

}  // namespace scorvane::command
