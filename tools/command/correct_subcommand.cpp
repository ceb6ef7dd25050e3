/*
 * Defines the "correct" subcommand, which replaces one game's stored result and prints what
 * changed. The CLI11 callback runs TakeWords to sort and check the words, and the action given to
 * AddChanging later hands the same request to Correct with the pool to change. The shared
 * CorrectRequest is the only link between the two, so Correct relies on the fields as TakeWords
 * left them.
 */
#include <memory>

#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "weekops/result_change.h"

namespace scorvane::command {

namespace {

struct CorrectRequest {
  PoolLocation location;
  std::string game;
  std::string result;
  std::string reason;
};

// With two words only, they are the game and the result, and the pool is the folder's one.
void TakeWords(CorrectRequest& request) {
  NameOnlyBeforeEveryWord(request.location, {&request.game, &request.result});
  // An empty result means that too few words were given, and the error stops the command as a
  // usage error of CLI11.
  if (request.result.empty()) throw CLI::ValidationError("give GAME and RESULT");
  // The number itself is dropped here; Correct converts the word again when it makes the change.
  GameNumber(request.game);
}

int Correct(const CorrectRequest& request, const PoolToChange& pool,
            CommandEnvironment& environment) {
  weekops::ResultChange change = weekops::CorrectResult(
      pool.files, pool.name, GameNumber(request.game), request.result, request.reason);
  // Set only once CorrectResult has returned, so a correction that throws does not name the pool
  // as changed.
  environment.changedPool = pool.name;
  for (const std::string& line : weekops::ChangeLines(change)) {
    WriteVisibleLines(environment.out, line);
  }
  return 0;
}

}  // namespace

void AddCorrectSubcommand(Subcommands& subcommands) {
  // The options write into this object and both lambdas hold a share of it, so it outlives this
  // function, as the later parse needs.
  auto request = std::make_shared<CorrectRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& correct =
      subcommands.AddChanging("correct", "Replaces the stored result of one game",
                              request->location, [request, &environment](const PoolToChange& pool) {
                                return Correct(*request, pool, environment);
                              });
  // When this is false, the subcommand is left with no footer, options or callback from here.
  if (!subcommands.DefinesWhole(correct)) return;
  correct.footer(
      "scorvane-pool correct [--dir FOLDER] [NAME] GAME RESULT\n"
      "\n"
      "Game GAME is the game of teams 2*GAME-1 and 2*GAME. RESULT is the winner (the team's\n"
      "number, name or short name) or tie; '#3', quoted for the shell, is always team 3 (digits\n"
      "that are also the other team's name are refused as ambiguous); a word or the start of\n"
      "its name does when it names one of the two (nashville, Kansas C). .RES, .STA and .CUR\n"
      "become what the module would have stored had the results been entered so, in their\n"
      "order; one step that a crash cannot cut in half, while no other program has the pool\n"
      "open. Tells the old and the new result and every participant whose place changed;\n"
      "the pool's journal keeps them, with the reason given (see history).");
  AddPoolLocation(correct, request->location);
  AddReasonOption(correct, request->reason);
  // CLI11 fills positionals in the order they were added, so GAME has to come before RESULT.
  correct.add_option("GAME", request->game, "the game's number");
  correct.add_option("RESULT", request->result, "the winning team, or tie");
  correct.callback([request] { TakeWords(*request); });
}

}  // namespace scorvane::command
