#pragma once

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace scorvane::command {

// The manual page and the bash completion of a command, made from its CLI11 definitions when the
// program is built, so that neither can miss a subcommand or an option the program has. Hidden
// options and subcommands (those of no group) are left out, as --help leaves them out.

// One option or positional as --help shows it.
struct OptionReference {
  std::vector<std::string> names;  // "-o", "--output"; a positional's one name ("TEAMS.csv")
  std::string valueText;           // after the names in --help: " PREFIX=printout", "" for a flag
  std::string description;
  bool positional = false;
  bool takesValue = false;
  bool repeats = false;  // a positional that takes every word left (POOL...)
  // What a shell completes for the value: "dir", "file", "pool" (the pools of --dir), "none", or
  // "choice:a|b" (the members a validator allows). Taken from the value's name, as --help shows
  // it: FOLDER or DIR a folder; FILE, PATH, SPOOL, PREFIX, POOL or a file's name (TEAMS.csv,
  // SHEET.pdf) a file; a positional NAME a pool's name.
  std::string completion;
};

// A command or subcommand, with those under it in the order of --help.
struct CommandReference {
  std::vector<std::string> path;  // {"scorvane-pool", "picks", "form"}
  std::string usage;              // "scorvane-pool create [OPTIONS] TEAMS.csv PICKS.csv"
  std::string description;
  std::string footer;
  std::vector<OptionReference> options;  // positionals first, then options
  std::vector<CommandReference> subcommands;
};

CommandReference DescribeCommand(const CLI::App& app);

// The manual page: the roff template with the line `.\" {{OPTIONS}}` replaced by the top level's
// options and `.\" {{SUBCOMMANDS}}` by a subsection for each subcommand at every depth.
void WriteManualPage(const CommandReference& command, const std::string& roffTemplate,
                     std::ostream& out);

// The completion script: the bash template with the line `# {{DEFINITIONS}}` replaced by a case of
// the function that tells, for one command path, its subcommands, options, values and
// positionals (see the template).
void WriteBashCompletion(const CommandReference& command, const std::string& bashTemplate,
                         std::ostream& out);

}  // namespace scorvane::command
