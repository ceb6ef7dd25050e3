#include <memory>

#include "chances/chances_command.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

struct ChancesRequest {
  PoolLocation location;
  chances::ChancesCommandLine line;
};

int Chances(ChancesRequest& request, CommandEnvironment& environment) {
  request.line.poolName = FindPool(request.location);
  request.line.folder = request.location.folder;
  InFolder folder(request.location.folder);
  PosixFileSystem files;
  return chances::RunChances(request.line, files, environment.out, environment.err);
}

}  // namespace

void AddChancesSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<ChancesRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& chances = subcommands.Add(
      "chances", "Tells who can still finish first, over every outcome of the games left",
      [request, &environment] { return Chances(*request, environment); });
  chances.footer(
      "For each participant: the outcomes in which they finish first, second and third, alone\n"
      "or sharing the place, their best and worst place, the results they need and the games\n"
      "that do not matter to them. Reads the pool's files; writes nothing.");
  AddPoolLocation(chances, request->location);
  chances.add_flag("--ties", request->line.withTies,
                   "a game may also end in a tie (3 outcomes a game instead of 2)");
  chances.add_flag("--csv", request->line.csv,
                   "comma-separated values for a spreadsheet instead of the table");
}

}  // namespace scorvane::command
