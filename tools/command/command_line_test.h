#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "command/pool_command.h"
#include "support/temporary_folder.h"

namespace scorvane::command {

// The fixture of the tests of whole command lines: a scratch folder as the current one with run/
// in it, and the command run in-process on two string streams, the start of the module recorded
// (the module and the folder it would start in) instead of made.
class CommandLineTest : public scorvane::testing::CommandLineFolderTest {
 protected:
  void SetUp() override {
    CommandLineFolderTest::SetUp();
    std::filesystem::create_directories("run");
  }

  int Run(const std::vector<std::string>& arguments) {
    out.str("");
    err.str("");
    return RunPoolCommand(arguments, environment);
  }

  // The folder open at the descriptor, as the system names it.
  static std::string FolderOf(int descriptor) {
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor)).string();
  }

  std::ostringstream out, err;
  std::vector<std::pair<std::string, std::string>> started;  // module, folder it started in
  CommandEnvironment environment{out,
                                 err,
                                 [this](const std::string& module, int folder) {
                                   started.emplace_back(module, FolderOf(folder));
                                   return 0;
                                 },
                                 [] { return std::string("/opt/scorvane/scorvane"); },
                                 {},
                                 SCORVANE_COMMAND_FOLDER};
};

}  // namespace scorvane::command
