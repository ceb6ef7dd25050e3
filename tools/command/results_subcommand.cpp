/*
 * Defines the subcommand that lists a pool's stored results, and prints them. The callback gets
 * the pool opened for reading, loads it together with the given names, and writes one line after
 * another to the environment's output.
 */
#include <memory>

#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/stored_pool.h"
#include "weekops/result_lines.h"

namespace scorvane::command {

namespace {

int Results(const PoolToRead& pool, CommandEnvironment& environment) {
  StoredPool stored = OpenPoolToRead(pool.files, pool.name, {.givenNames = true});
  // Still goes on to the loop and returns 0: a pool without results is no error.
  if (stored.pool->gamesPlayed == 0) environment.out << "no result is stored yet\n";
  const common::ShownNames names(*stored.pool, stored.givenNames);
  for (const std::string& line : weekops::StoredResultLines(*stored.pool, names)) {
    WriteVisibleLines(environment.out, line);
  }
  return 0;
}

}  // namespace

void AddResultsSubcommand(Subcommands& subcommands) {
  // Held by the callback as well, so that the location the options write into outlives this
  // function.
  auto location = std::make_shared<PoolLocation>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& results = subcommands.AddReading(
      "results", "Lists the stored results, one line a game", *location,
      [location, &environment](const PoolToRead& pool) { return Results(pool, environment); });
  if (!subcommands.DefinesWhole(results)) return;
  results.footer(
      "In the order they were stored: the game's number, the winner and the loser, or the two\n"
      "teams of a tie. Reads the pool's files; writes nothing.");
  // Must be the object given to AddReading, or the words typed would land in another location.
  AddPoolLocation(results, *location);
}

}  // namespace scorvane::command
