/*
 * Takes one command line from its words to an exit status. Add keeps the action of each subcommand
 * under its CLI11 object; RunPoolCommand has them registered, lets CLI11 parse the line and runs
 * the action of the one chosen. Actions on one pool pass through OnPool, which finds the pool and
 * opens its folder first. Run turns a refusal into lines on err and a status, and the check of the
 * output at the end goes through it too.
 */
#include "command/pool_command.h"

#include <algorithm>
#include <sstream>

#include "base/error.h"
#include "base/refusal.h"
#include "command/damaged_pool.h"
#include "command/subcommands.h"
#include "common/utf8.h"
#include "pool/pool_lock.h"

namespace scorvane::command {

// named_ starts as an empty string, not as no value: on a line such as "--help" it stays empty,
// equals no subcommand's name, and none is defined whole.
Subcommands::Subcommands(CLI::App& app, CommandEnvironment& environment,
                         const std::vector<std::string>& arguments)
    : app_(app), environment_(environment), named_("") {
  auto named = std::find_if(arguments.begin(), arguments.end(),
                            [](const std::string& argument) { return !argument.starts_with('-'); });
  if (named != arguments.end()) named_ = *named;
}

bool Subcommands::DefinesWhole(const CLI::App& subcommand) const {
  return !named_ || subcommand.get_name() == *named_;
}

CLI::App& Subcommands::Add(const std::string& name, const std::string& description,
                           std::function<int()> action) {
  CLI::App* subcommand = app_.add_subcommand(name, description);
  // The key is the pointer that get_subcommands gives back after parsing. A subcommand put on the
  // app without Add has no action here, and choosing it would make the at() in RunChosen throw.
  actions_[subcommand] = std::move(action);
  return *subcommand;
}

namespace {

// The one entry: finds the pool, opens its folder and runs the action on it.
template <typename Pool>
int OnPool(const PoolLocation& location, const std::function<int(const Pool& pool)>& action) {
  // The Pool handed to the action holds only references to this name and these files, which end
  // with the call, so an action must not keep them. The name stands outside the try because the
  // handler needs it too.
  const std::string poolName = FindPool(location);
  PosixFileSystem files = FolderFiles(location.folder);
  try {
    return action(Pool{files, poolName, location.folder});
  } catch (const PoolFileError& failure) {
    throw DamagedPoolFile(failure, poolName, location.folder);
  }
}

}  // namespace

CLI::App& Subcommands::AddReading(const std::string& name, const std::string& description,
                                  const PoolLocation& location,
                                  std::function<int(const PoolToRead& pool)> action) {
  uses_[name] = PoolUse::kRead;
  return Add(name, description,
             [&location, action = std::move(action)] { return OnPool(location, action); });
}

CLI::App& Subcommands::AddChanging(const std::string& name, const std::string& description,
                                   const PoolLocation& location,
                                   std::function<int(const PoolToChange& pool)> action) {
  uses_[name] = PoolUse::kChange;
  return Add(name, description,
             [&location, action = std::move(action)] { return OnPool(location, action); });
}

PoolUse Subcommands::UseOf(const std::string& name) const {
  auto found = uses_.find(name);
  return found == uses_.end() ? PoolUse::kNone : found->second;
}

int Subcommands::RunChosen() {
  std::vector<CLI::App*> chosen = app_.get_subcommands();
  if (chosen.empty()) return kStatusUsage;
  return Run(actions_.at(chosen.front()));
}

void WriteVisibleLines(std::ostream& stream, std::string_view text) {
  while (!text.empty()) {
    // Without a line end left, find gives npos and the rest is one line. "a\nb" writes "a", drops
    // two characters, then writes "b"; a line end at the very end adds no empty line, and an empty
    // text writes nothing.
    const size_t end = std::min(text.find('\n'), text.size());
    stream << common::VisibleText(text.substr(0, end)) << '\n';
    text.remove_prefix(std::min(end + 1, text.size()));
  }
}

int Subcommands::Run(const std::function<int()>& action) {
  // A reason may quote any name it was given or found (a folder, a pool, a file): each line is
  // shown with its control codes made visible.
  std::ostream& err = environment_.err;
  try {
    return action();
  } catch (const Refusal& refusal) {
    // A refusal with a listing is told by its listing alone, without the reason or the command's
    // name in front.
    if (refusal.listing().empty()) WriteVisibleLines(err, "scorvane-pool: " + refusal.Reason());
    for (const std::string& line : refusal.listing()) WriteVisibleLines(err, line);
  } catch (const PoolInUse& inUse) {
    // A pool's writer refused by the lock, before it changed anything.
    WriteVisibleLines(err, "scorvane-pool: " + inUse.message() + "; nothing was changed");
  } catch (const NumberedError& failure) {
    WriteVisibleLines(err, std::string("scorvane-pool: ") + failure.what());
  }
  // Reached only from the handlers above; an exception of another type leaves Run uncaught.
  return kStatusFailed;
}

std::function<void(const std::string&)> WarningsOn(CommandEnvironment& environment) {
  return [&err = environment.err](const std::string& warning) {
    WriteVisibleLines(err, "warning: " + warning);
  };
}

void RequireOutput(CommandEnvironment& environment) {
  // A stream keeps its failed state, so this one test also finds a write that failed long before
  // the flush.
  environment.out.flush();
  if (environment.out) return;
  std::string reason = environment.outputLost ? environment.outputLost() : std::string();
  std::string stands = environment.changedPool.empty()
                           ? ""
                           : "; " + environment.changedPool + " was changed all the same";
  throw Refusal("the output cannot be written" + (reason.empty() ? "" : ": " + reason) + stands);
}

CLI::Validator WholeNumberFrom(int min, int max) {
  const std::string told =
      "takes a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  const size_t digits = std::to_string(max).size();
  return CLI::Validator(
      [=](const std::string& text) {
        // The length limit comes from max: for 1 to 256 it is three digits, so "0008" is refused
        // here, while "300" is converted and then refused by the range.
        const bool written = !text.empty() && text.size() <= digits &&
                             text.find_first_not_of("0123456789") == std::string::npos;
        // The -1 only fills the place of a text that was not converted; written is tested again
        // below, so it cannot pass even where min is negative.
        const int value = written ? std::stoi(text) : -1;
        return written && value >= min && value <= max ? std::string() : told;
      },
      "");
}

namespace {

// The command's status once its output is known to be written: a failed output fails the
// command, whatever it did before.
int WithOutputChecked(int status, Subcommands& subcommands) {
  // RequireOutput throws, so it runs inside Run, which tells the reason on err and gives
  // kStatusFailed instead of the status passed in.
  return subcommands.Run([&] {
    RequireOutput(subcommands.environment());
    return status;
  });
}

}  // namespace

void DefinePoolCommand(CLI::App& app, Subcommands& subcommands) {
  app.name("scorvane-pool");
  app.description("The front end of a Scorvane pool.");
  app.set_version_flag("--version", "scorvane-pool " SCORVANE_VERSION);
  app.require_subcommand(1);
  app.footer("Each subcommand explains itself: scorvane-pool SUBCOMMAND --help");
  AddCreateSubcommand(subcommands);
  AddOpenSubcommand(subcommands);
  AddResultsSubcommand(subcommands);
  AddEnterSubcommand(subcommands);
  AddCorrectSubcommand(subcommands);
  AddUndoSubcommand(subcommands);
  AddCheckSubcommand(subcommands);
  AddRebuildSubcommand(subcommands);
  AddChancesSubcommand(subcommands);
  AddPdfSubcommand(subcommands);
  AddExportSubcommand(subcommands);
  AddSeasonSubcommand(subcommands);
  AddTiebreakSubcommand(subcommands);
  AddHistorySubcommand(subcommands);
  AddPicksSubcommand(subcommands);
  AddServeSubcommand(subcommands);
  AddDemoSubcommand(subcommands);
}

int RunPoolCommand(const std::vector<std::string>& arguments, CommandEnvironment& environment) {
  CLI::App app;
  Subcommands subcommands(app, environment, arguments);
  DefinePoolCommand(app, subcommands);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    // A usage error may quote a word of the command line.
    std::ostringstream usage;
    // CLI11 also reports --help and --version as a ParseError, with exit code 0 and their text on
    // out. Its other codes all become kStatusUsage.
    const int exited = app.exit(error, environment.out, usage);
    WriteVisibleLines(environment.err, usage.str());
    return WithOutputChecked(exited == 0 ? 0 : kStatusUsage, subcommands);
  }
  int status = subcommands.RunChosen();
  // Checked even after a failed action, so that lost output is told as well. The action's own
  // status wins when it is not 0: 3 stays 3, while 0 with lost output becomes 1.
  int written = WithOutputChecked(0, subcommands);
  return status != 0 ? status : written;
}

}  // namespace scorvane::command
