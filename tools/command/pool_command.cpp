#include "command/pool_command.h"

#include <algorithm>

#include "base/error.h"
#include "base/refusal.h"
#include "command/subcommands.h"
#include "pool/pool_lock.h"

namespace scorvane::command {

CLI::App& Subcommands::Add(const std::string& name, const std::string& description,
                           std::function<int()> action) {
  CLI::App* subcommand = app_.add_subcommand(name, description);
  actions_[subcommand] = std::move(action);
  return *subcommand;
}

int Subcommands::RunChosen() {
  std::vector<CLI::App*> chosen = app_.get_subcommands();
  if (chosen.empty()) return kStatusUsage;
  std::ostream& err = environment_.err;
  try {
    return actions_.at(chosen.front())();
  } catch (const Refusal& refusal) {
    if (refusal.listing().empty()) err << "scorvane-pool: " << refusal.Reason() << '\n';
    for (const std::string& line : refusal.listing()) err << line << '\n';
  } catch (const PoolInUse& inUse) {
    // A pool's writer refused by the lock, before it changed anything.
    err << "scorvane-pool: " << inUse.message() << "; nothing was changed\n";
  } catch (const NumberedError& failure) {
    err << "scorvane-pool: " << failure.what() << '\n';
  }
  return kStatusFailed;
}

int RunPoolCommand(const std::vector<std::string>& arguments, CommandEnvironment& environment) {
  CLI::App app("The front end of a Scorvane pool.", "scorvane-pool");
  app.require_subcommand(1);
  app.footer("Each subcommand explains itself: scorvane-pool SUBCOMMAND --help");
  Subcommands subcommands(app, environment);
  AddCreateSubcommand(subcommands);
  AddOpenSubcommand(subcommands);
  AddResultsSubcommand(subcommands);
  AddCorrectSubcommand(subcommands);
  AddUndoSubcommand(subcommands);
  AddCheckSubcommand(subcommands);
  AddRebuildSubcommand(subcommands);
  AddChancesSubcommand(subcommands);
  AddPdfSubcommand(subcommands);
  AddExportSubcommand(subcommands);
  AddSeasonSubcommand(subcommands);
  AddTiebreakSubcommand(subcommands);
  AddPicksSubcommand(subcommands);

  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& error) {
    return app.exit(error, environment.out, environment.err) == 0 ? 0 : kStatusUsage;
  }
  return subcommands.RunChosen();
}

}  // namespace scorvane::command
