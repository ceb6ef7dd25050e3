/*
 * Defines the subcommand that rewrites a pool's standings from its stored results, and reports
 * what came of it. Defining only binds options to a shared request; the work happens later, when
 * the callback is given the pool to change and passes both to the rebuild. The rebuild's answer
 * then selects one of three messages, each with the count of games.
 */
#include <memory>

#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "weekops/result_change.h"

namespace scorvane::command {

namespace {

// Filled in by the options once the line is read, so its initial values are what holds when an
// option is not given.
struct RebuildRequest {
  PoolLocation location;
  bool dropMissing = false;
  std::string reason;
};

int Rebuild(const RebuildRequest& request, const PoolToChange& pool,
            CommandEnvironment& environment) {
  const std::string& name = pool.name;
  weekops::Rebuilt rebuilt =
      weekops::RebuildStandings(pool.files, name, request.dropMissing, request.reason);
  std::string games = std::to_string(rebuilt.gamesPlayed) +
                      (rebuilt.gamesPlayed == 1 ? " game played" : " games played");
  // Only rewritten standings set changedPool; when the journal alone was brought up to date, it is
  // left as it was. The order of the tests also means that a rebuild which reports both is told as
  // a rewrite.
  if (rebuilt.changed) {
    environment.changedPool = name;
    WriteVisibleLines(environment.out, name + ": .STA and .CUR rewritten from .RES, " + games);
  } else if (rebuilt.journalBehind) {
    WriteVisibleLines(environment.out,
                      name + ": .STA and .CUR already agree with .RES, " + games +
                          "; the journal, which did not tell them all, now records them");
  } else {
    WriteVisibleLines(environment.out, name + ": .STA and .CUR already agree with .RES, " + games +
                                           "; nothing written");
  }
  return 0;
}

}  // namespace

void AddRebuildSubcommand(Subcommands& subcommands) {
  // Shared because the options write into the request and the callback reads it after this
  // function has returned; the callback's copy of the pointer keeps it alive.
  auto request = std::make_shared<RebuildRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& rebuild =
      subcommands.AddChanging("rebuild", "Rewrites .STA and .CUR from .DAT and .RES",
                              request->location, [request, &environment](const PoolToChange& pool) {
                                return Rebuild(*request, pool, environment);
                              });
  // The footer and options below are added only when the subcommand is to be defined whole; its
  // name, description and callback are in place either way.
  if (!subcommands.DefinesWhole(rebuild)) return;
  rebuild.footer(
      "The count of games played becomes the number of .RES records, and the standings those\n"
      "that the stored results give, applied in their order, as the module would have stored\n"
      "them. .RES itself is not changed; it must hold games of the pool, each once. One step\n"
      "that a crash cannot cut in half, while no other program has the pool open, told in the\n"
      "pool's journal with the reason given (see history). Where .STA and .CUR agree but the\n"
      "journal does not tell the results .RES holds (changed without it), the journal alone\n"
      "records them.");
  rebuild.add_flag("--drop-missing", request->dropMissing,
                   "Where .CUR counts more games than .RES holds (a .RES lost or cut), count only "
                   "those it holds; without it such a pool is refused");
  // Binds the same location that was handed to AddChanging above, which held only its defaults at
  // that point.
  AddPoolLocation(rebuild, request->location);
  AddReasonOption(rebuild, request->reason);
}

}  // namespace scorvane::command
