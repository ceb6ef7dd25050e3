#include "command/installed_parts.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace scorvane::command {

namespace {

namespace fs = std::filesystem;

constexpr char kModuleName[] = "scorvane";

bool IsExecutableFile(const fs::path& path) {
  std::error_code failure;
  return fs::is_regular_file(path, failure) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string CommandFolder() {
  std::error_code failure;
  fs::path self = fs::read_symlink("/proc/self/exe", failure);
  if (!failure && self.is_absolute()) return self.parent_path().string();
  // Never the current folder, which anyone may have written into: the folder the build installs
  // the command in, where its parts are if it was installed there, and nothing of anyone's if not.
  return SCORVANE_INSTALLED_BIN_DIR;
}

std::optional<std::string> FindPart(const std::string& commandFolder,
                                    const std::string& installedPath,
                                    const std::string& buildPath) {
  std::error_code failure;
  for (const std::string& relative : {installedPath, buildPath}) {
    fs::path candidate = (fs::path(commandFolder) / relative).lexically_normal();
    if (fs::exists(candidate, failure)) return candidate.string();
  }
  return std::nullopt;
}

std::string FindModule(const std::string& commandFolder, const std::string& searchPath) {
  fs::path beside = fs::path(commandFolder) / kModuleName;
  if (IsExecutableFile(beside)) return beside.string();
  size_t start = 0;
  while (!searchPath.empty() && start <= searchPath.size()) {
    size_t end = searchPath.find(':', start);
    if (end == std::string::npos) end = searchPath.size();
    std::string folder = searchPath.substr(start, end - start);
    fs::path candidate = fs::path(folder.empty() ? "." : folder) / kModuleName;
    if (IsExecutableFile(candidate)) return candidate.string();
    start = end + 1;
  }
  return beside.string();
}

}  // namespace scorvane::command
