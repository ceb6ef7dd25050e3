/*
 * Takes back the result stored last in a pool and tells what that changed. AddChanging supplies
 * the pool to the action, Undo has UndoLastResult do the work, and the ResultChange it returns is
 * the source of the lines reported.
 */
#include <memory>

#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "weekops/result_change.h"

namespace scorvane::command {

namespace {

struct UndoRequest {
  PoolLocation location;
  std::string reason;
};

int Undo(const UndoRequest& request, const PoolToChange& pool, CommandEnvironment& environment) {
  weekops::ResultChange change = weekops::UndoLastResult(pool.files, pool.name, request.reason);
  // Set before the first line is written: if the output then fails, the error can still say that
  // the pool was changed, and the operator does not undo a second result.
  environment.changedPool = pool.name;
  for (const std::string& line : weekops::ChangeLines(change)) {
    WriteVisibleLines(environment.out, line);
  }
  return 0;
}

}  // namespace

void AddUndoSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<UndoRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& undo =
      subcommands.AddChanging("undo", "Removes the result stored last", request->location,
                              [request, &environment](const PoolToChange& pool) {
                                return Undo(*request, pool, environment);
                              });
  if (!subcommands.DefinesWhole(undo)) return;
  undo.footer(
      ".RES, .STA and .CUR become what the module had stored before that result; one step that a\n"
      "crash cannot cut in half, while no other program has the pool open. Tells the result\n"
      "removed and every participant whose place changed; the pool's journal keeps them, with\n"
      "the reason given (see history).");
  AddPoolLocation(undo, request->location);
  AddReasonOption(undo, request->reason);
}

}  // namespace scorvane::command
