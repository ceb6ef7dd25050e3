/*
 * Builds the command's definitions without running any of it, describes them, and merges the
 * description with a template into a manual page or a completion script. The exit status is 2 for
 * a wrong call and 1 when a file cannot be read or written.
 */
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "command/command_reference.h"
#include "command/pool_command.h"

// Writes scorvane-pool's manual page or bash completion from its own definitions, at build time:
//   scorvane-pool-reference manual|completion TEMPLATE OUTPUT
// OUTPUT is written whole or not at all.
int main(int argc, char** argv) {
  // A wrong number of arguments leaves kind empty, so the one test below refuses it too, before
  // argv[2] and argv[3] are used.
  const std::string kind = argc == 4 ? argv[1] : "";
  if (kind != "manual" && kind != "completion") {
    std::cerr << "usage: scorvane-pool-reference manual|completion TEMPLATE OUTPUT\n";
    return 2;
  }
  std::ifstream templateFile(argv[2], std::ios::binary);
  std::ostringstream templateText;
  templateText << templateFile.rdbuf();
  // Sees a template that could not be opened. An empty one passes, since copying no bytes sets the
  // fail bit on templateText instead.
  if (!templateFile) {
    std::cerr << "scorvane-pool-reference: cannot read " << argv[2] << '\n';
    return 1;
  }

  CLI::App app;
  std::ostringstream unused;
  // Needed only to construct the subcommands: no command line is parsed here, so no callback runs.
  scorvane::command::CommandEnvironment environment{unused, unused,
                                                    [](const std::string&, int) { return 1; }};
  scorvane::command::Subcommands subcommands(app, environment);
  scorvane::command::DefinePoolCommand(app, subcommands);
  const scorvane::command::CommandReference reference = scorvane::command::DescribeCommand(app);

  const std::string output = argv[3];
  // Beside the output, so that the rename stays within one file system and can replace the old
  // file in one step.
  const std::string partial = output + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (kind == "manual") {
      scorvane::command::WriteManualPage(reference, templateText.str(), out);
    } else {
      scorvane::command::WriteBashCompletion(reference, templateText.str(), out);
    }
    // Flushing here brings out a write error, such as a full disk, that the destructor could not
    // report. The scope then closes the file before it is renamed.
    if (!out.flush()) {
      std::cerr << "scorvane-pool-reference: cannot write " << partial << '\n';
      return 1;
    }
  }
  if (std::rename(partial.c_str(), output.c_str()) != 0) {
    std::cerr << "scorvane-pool-reference: cannot write " << output << '\n';
    return 1;
  }
  return 0;
}
