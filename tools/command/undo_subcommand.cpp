#include <memory>

#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "weekops/result_change.h"

namespace scorvane::command {

namespace {

int Undo(const PoolLocation& location, CommandEnvironment& environment) {
  ChangePool(location, [&](FileSystem& files, const std::string& name) {
    weekops::ResultChange change = weekops::UndoLastResult(files, name);
    for (const std::string& line : weekops::ChangeLines(change)) environment.out << line << '\n';
  });
  return 0;
}

}  // namespace

void AddUndoSubcommand(Subcommands& subcommands) {
  auto location = std::make_shared<PoolLocation>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& undo =
      subcommands.Add("undo", "Removes the result stored last",
                      [location, &environment] { return Undo(*location, environment); });
  undo.footer(
      ".RES, .STA and .CUR become what the module had stored before that result; one step that a\n"
      "crash cannot cut in half, while no other program has the pool open. Tells the result\n"
      "removed and every participant whose place changed.");
  AddPoolLocation(undo, *location);
}

}  // namespace scorvane::command
