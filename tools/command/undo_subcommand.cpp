#include <memory>

#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"
#include "weekops/result_change.h"
#include "weekops/week_pool.h"

namespace scorvane::command {

namespace {

int Undo(const PoolLocation& location, CommandEnvironment& environment) {
  std::string name = FindPool(location);
  InFolder folder(location.folder);
  PosixFileSystem files;
  try {
    weekops::ResultChange change = weekops::UndoLastResult(files, name);
    for (const std::string& line : weekops::ChangeLines(change)) environment.out << line << '\n';
  } catch (const weekops::Refusal& refusal) {
    throw CommandFailure(name + ": " + refusal.what());
  } catch (const PoolInUse& inUse) {
    throw CommandFailure(inUse.message() + "; nothing was changed");
  }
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
