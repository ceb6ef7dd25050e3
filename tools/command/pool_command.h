#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "command/pool_location.h"
#include "command/progress_bar.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusUsage = 2;
// Done for what could be done, while some of the inputs were refused (each told on err): gather
// wrote the good picks.
inline constexpr int kStatusSomeRefused = 3;

// What the subcommands act through: the two streams and the start of the module, which replaces
// this process in the real command and is recorded in tests.
struct CommandEnvironment {
  std::ostream& out;
  std::ostream& err;
  // Runs the module in the folder open at the descriptor (its current folder from then on);
  // returns only when it could not be started, with the exit status.
  std::function<int(const std::string& modulePath, int folder)> startModule;
  // The module started when no --module is given: the one beside this command, else on PATH;
  // looked for only by the subcommands that start it.
  std::function<std::string()> defaultModule = [] { return std::string("scorvane"); };
  // Called when out could not be written: throws away what is left of the output, takes back what
  // it left in a plain file (a redirection) and returns why it failed ("No space left on
  // device"). Tests, whose out is a string, leave it empty.
  std::function<std::string()> outputLost = {};
  // The folder of this command, from which the parts that come with it are found
  // (installed_parts.h).
  std::string commandFolder = ".";
  // How a long run shows its progress on err (ProgressStyleFor); none in tests.
  ProgressStyle progress = ProgressStyle::kNone;
  // The pool a subcommand changed (or made) before its output was written: an output that then
  // fails says that the change stands, so that nobody repeats it (a second undo would remove
  // another result).
  std::string changedPool = {};
};

// How every subcommand tells the warnings of the libraries below it: on err, each on a line of its
// own after "warning: ".
std::function<void(const std::string&)> WarningsOn(CommandEnvironment& environment);

// Flushes out; when the output could not be written (now or at an earlier flush), refuses with
// the reason, since whatever the command does next is lost too. Every subcommand's output is
// checked so at the end; a subcommand that flushes along the way (each PDF file listed as soon as
// it is made) checks at each flush.
void RequireOutput(CommandEnvironment& environment);

// What a subcommand needs before its action runs.
enum class PoolUse {
  kNone,    // no pool, or pools it finds by itself (create makes one, season reads several)
  kRead,    // one pool, which it reads
  kChange,  // one pool, which it changes (its operation takes the pool's lock)
};

// The pool the one entry found for a subcommand: its folder open, its name in it, and the folder
// as the operator gave it (for messages). A subcommand that only reads gets the reading half of
// the folder's files; one that changes the pool gets the folder itself.
struct PoolToRead {
  FileReader& files;
  const std::string& name;
  const std::string& folder;
};
struct PoolToChange {
  PosixFileSystem& files;
  const std::string& name;
  const std::string& folder;
};

// The subcommands of one command line. Each subcommand registers itself with one function
// (AddCreateSubcommand, ...): it adds its options and an action that runs once the whole line
// was read and returns the exit status. The actions and the libraries below them refuse by
// throwing Refusal (base/refusal.h); RunChosen is the one place that tells a refusal or a failure
// to the operator.
class Subcommands {
 public:
  // Every subcommand defined whole: what the manual page and the shell's completion are made of.
  Subcommands(CLI::App& app, CommandEnvironment& environment)
      : app_(app), environment_(environment) {}
  // Only the subcommand that the command line names (its first word not starting with '-')
  // defined whole, the others by name and description alone, which is all that the command's help
  // and its usage errors show of them: setting up the options of every subcommand would be most
  // of what a start costs.
  Subcommands(CLI::App& app, CommandEnvironment& environment,
              const std::vector<std::string>& arguments);

  CLI::App& Add(const std::string& name, const std::string& description,
                std::function<int()> action);
  // A subcommand on one pool (kRead, kChange): the one entry finds the pool at `location` once the
  // line is read (the folder given with --dir, the name given or the folder's one pool), opens its
  // folder and runs the action on it. A pool's file that does not load is told one way for every
  // subcommand (DamagedPoolFile), whatever in the action read it. `location` is bound to the
  // subcommand's options and read when the line is parsed, so the action holds what owns it.
  CLI::App& AddReading(const std::string& name, const std::string& description,
                       const PoolLocation& location,
                       std::function<int(const PoolToRead& pool)> action);
  CLI::App& AddChanging(const std::string& name, const std::string& description,
                        const PoolLocation& location,
                        std::function<int(const PoolToChange& pool)> action);
  // What the subcommand of that name needs (kNone for one not defined).
  PoolUse UseOf(const std::string& name) const;
  // Whether the subcommand Add returned is to get its options and subcommands; an Add* function
  // returns right after Add when not.
  bool DefinesWhole(const CLI::App& subcommand) const;
  CommandEnvironment& environment() { return environment_; }

  // The action of the subcommand that was parsed; its status, or 1 after a refusal or a failure
  // (the reason on err).
  int RunChosen();
  // Runs an action as RunChosen runs the chosen one.
  int Run(const std::function<int()>& action);

 private:
  CLI::App& app_;
  CommandEnvironment& environment_;
  std::optional<std::string> named_;  // none: every subcommand is defined whole
  std::map<const CLI::App*, std::function<int()>> actions_;
  std::map<std::string, PoolUse> uses_;
};

// Gives the app the command's name, its options and every subcommand: what RunPoolCommand
// parses, and what its manual page and shell completion are made from.
void DefinePoolCommand(CLI::App& app, Subcommands& subcommands);

// The values an option takes, told in words when another is given ("--jobs: takes a whole number
// from 1 to 256", "--tiebreak: takes closest or not-over"), never the value itself, which may be
// anything the operator typed.

// A whole number from min to max, written in digits.
CLI::Validator WholeNumberFrom(int min, int max);

// One of the words, which the option's value becomes (by its number, as CLI11 reads an enum).
// The help and the shell's completion list them as {closest,not-over}.
template <typename Enum>
CLI::Validator OneOfTheWords(const std::map<std::string, Enum>& words) {
  std::string told, listed;
  for (auto word = words.begin(); word != words.end(); ++word) {
    told += (word == words.begin()            ? ""
             : std::next(word) == words.end() ? " or "
                                              : ", ") +
            word->first;
    listed += (listed.empty() ? "" : ",") + word->first;
  }
  return CLI::Validator(
      [words, told](std::string& text) {
        auto found = words.find(text);
        if (found == words.end()) return "takes " + told;
        text = std::to_string(static_cast<int>(found->second));
        return std::string();
      },
      "{" + listed + "}");
}

// Writes each line of the text with its control codes made visible (common::VisibleText), each
// ended by a line end: how a message that names what the file system or the command line gave
// reaches the operator.
void WriteVisibleLines(std::ostream& stream, std::string_view text);

// The whole command line (without the program's name). Returns the exit status: 0 done, 1
// refused or failed (the reason on err), 2 a usage error (the reason and a hint on err), 3 done
// with some inputs refused (kStatusSomeRefused).
int RunPoolCommand(const std::vector<std::string>& arguments, CommandEnvironment& environment);

}  // namespace scorvane::command
