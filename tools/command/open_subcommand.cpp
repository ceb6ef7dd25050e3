/*
 * Defines the open subcommand and, when it is run, settles which module to start and starts it on
 * the pool it is handed.
 */
#include <memory>

#include "command/open_pool.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

struct OpenRequest {
  PoolLocation location;
  std::string modulePath;
};

int Open(const OpenRequest& request, const PoolToChange& pool, CommandEnvironment& environment) {
  std::string module = ModuleToStart(request.modulePath, environment);
  return StartModuleOnPool(pool.files, pool.name, pool.folder, module, environment);
}

}  // namespace

void AddOpenSubcommand(Subcommands& subcommands) {
  // The options write into this request during the parse, after this function has returned; the
  // action's copy of the pointer keeps it alive until then.
  auto request = std::make_shared<OpenRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& open =
      subcommands.AddChanging("open", "Starts the module on an existing pool", request->location,
                              [request, &environment](const PoolToChange& pool) {
                                return Open(*request, pool, environment);
                              });
  // Where DefinesWhole says no, the footer and the options are left out, and the subcommand stays
  // as AddChanging made it.
  if (!subcommands.DefinesWhole(open)) return;
  open.footer(
      "Checks that the pool's files load, hands the pool over (TRANSFER, with the pool's name\n"
      "and its screen colours) and starts the module in the folder. A pool that is open in\n"
      "another program, missing or unreadable is refused, and nothing is written.");
  AddPoolLocation(open, request->location);
  AddModuleOption(open, request->modulePath);
}

}  // namespace scorvane::command
