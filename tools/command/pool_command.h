#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace scorvane::command {

inline constexpr int kStatusFailed = 1;
inline constexpr int kStatusUsage = 2;

// What the subcommands act through: the two streams and the start of the module, which replaces
// this process in the real command and is recorded in tests.
struct CommandEnvironment {
  std::ostream& out;
  std::ostream& err;
  // Runs the module in the folder (the process's current folder when called); returns only when
  // it could not be started, with the exit status.
  std::function<int(const std::string& modulePath)> startModule;
  // The module started when no --module is given: the one beside this command.
  std::string defaultModule = "scorvane";
};

// The subcommands of one command line. Each subcommand registers itself with one function
// (AddCreateSubcommand, ...): it adds its options and an action that runs once the whole line
// was read and returns the exit status. The actions and the libraries below them refuse by
// throwing Refusal (base/refusal.h); RunChosen is the one place that tells a refusal or a failure
// to the operator.
class Subcommands {
 public:
  Subcommands(CLI::App& app, CommandEnvironment& environment)
      : app_(app), environment_(environment) {}

  CLI::App& Add(const std::string& name, const std::string& description,
                std::function<int()> action);
  CommandEnvironment& environment() { return environment_; }

  // The action of the subcommand that was parsed; its status, or 1 after a refusal or a failure
  // (the reason on err).
  int RunChosen();

 private:
  CLI::App& app_;
  CommandEnvironment& environment_;
  std::map<const CLI::App*, std::function<int()>> actions_;
};

// The whole command line (without the program's name). Returns the exit status: 0 done, 1
// refused or failed (the reason on err), 2 a usage error (the reason and a hint on err).
int RunPoolCommand(const std::vector<std::string>& arguments, CommandEnvironment& environment);

}  // namespace scorvane::command
