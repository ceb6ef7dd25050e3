/*
 * Records the total points of the week's last game for a pool that AddChanging hands over for
 * writing. The parsed words land in a shared TiebreakRequest; Tiebreak checks the total, records
 * it with the reason, marks the pool as changed and then reports.
 */
#include <memory>

#include "base/refusal.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "common/utf8.h"
#include "pool/tiebreak_file.h"
#include "weekops/tiebreak_total.h"

namespace scorvane::command {

namespace {

struct TiebreakRequest {
  PoolLocation location;
  std::string total;
  std::string reason;
};

int Tiebreak(const TiebreakRequest& request, const PoolToChange& pool,
             CommandEnvironment& environment) {
  const std::string& total = request.total;
  // TOTAL is not a required option, so a command line without it gets this far.
  if (total.empty()) throw Refusal("give the total points of the week's last game");
  // At most three digits keep std::stoi below from overflowing: "1000" and "-5" are both refused
  // here.
  if (total.size() > 3 || total.find_first_not_of("0123456789") != std::string::npos) {
    throw Refusal("the total " + common::QuotedInput(total) + " is not a whole number from 0 to " +
                  std::to_string(kMaxTiebreakTotal));
  }
  weekops::RecordTiebreakTotal(pool.files, pool.name, std::stoi(total), request.reason);
  // Reached only when the recording did not throw, so a refused total leaves no pool marked as
  // changed.
  environment.changedPool = pool.name;
  WriteVisibleLines(environment.out, "The total points of the last game of " + pool.name + ": " +
                                         total + " (in " + TiebreakFileName(pool.name) + ").");
  return 0;
}

}  // namespace

void AddTiebreakSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<TiebreakRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& command = subcommands.AddChanging(
      "tiebreak", "Records the total points of the week's last game, which breaks a tie for first",
      request->location, [request, &environment](const PoolToChange& pool) {
        return Tiebreak(*request, pool, environment);
      });
  if (!subcommands.DefinesWhole(command)) return;
  command.footer(
      "The pool's participants guessed the total in the picks file's last column\n"
      "\"Tiebreaker\". Among those with the most points scored at the end of the week, the\n"
      "closest guess wins; export and season name the winner. Recording again replaces it; the\n"
      "pool's journal keeps each, with the reason given (see history).");
  AddPoolLocation(command, request->location);
  AddReasonOption(command, request->reason);
  command.add_option("TOTAL", request->total, "the total points of the week's last game");
  // The pool's name may be left out: in "tiebreak --dir run 45" the one word is the total, not a
  // name. The callback runs after parsing, when the words given are known.
  command.callback([request] { NameOnlyBeforeEveryWord(request->location, {&request->total}); });
}

}  // namespace scorvane::command
