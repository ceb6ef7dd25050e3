/*
 * Takes results from the command line or a scores file and has them stored in the pool. TakeWords
 * runs as the parser's callback and settles which of the two forms was used. Enter then wraps that
 * source in a function and hands it to weekops::EnterResults, because a team's name can be matched
 * only against the pool and its names, which that function receives as arguments. What was stored
 * is told after EnterResults has returned.
 */
#include <memory>

#include "base/refusal.h"
#include "command/pool_change.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "common/input_file.h"
#include "weekops/result_change.h"
#include "weekops/scores_file.h"

namespace scorvane::command {

namespace {

// scoresPath chooses the form: when it is empty, game and result hold the command's words;
// otherwise the results come from that file.
struct EnterRequest {
  PoolLocation location;
  std::string game;
  std::string result;
  std::string scoresPath;
  bool tiebreak = false;
  std::string reason;
};

// GAME RESULT, or --from with at most the pool's name before it.
void TakeWords(EnterRequest& request) {
  if (!request.scoresPath.empty()) {
    // NAME is declared ahead of GAME, so a lone word before --from is the pool's name, and a word
    // in game means that more was given.
    if (!request.game.empty())
      throw CLI::ValidationError("give GAME and RESULT, or --from, not both");
    // Leaves before the test of --tiebreak, which is allowed with a scores file.
    return;
  }
  if (request.tiebreak) {
    throw CLI::ValidationError(
        "--tiebreak takes the last game's points from a scores file (--from); the total alone "
        "is recorded with scorvane-pool tiebreak TOTAL");
  }
  // Words fill the positionals from the left, so in "enter 3 ELKS" the 3 lands where the pool's
  // name goes. This call gets pointers to both words so that it can move them along, which is why
  // result is tested after it and not before.
  NameOnlyBeforeEveryWord(request.location, {&request.game, &request.result});
  if (request.result.empty()) throw CLI::ValidationError("give GAME and RESULT, or --from FILE");
  // The number is dropped: the call is there to refuse a bad GAME while the command line is still
  // being parsed. Enter converts the word again.
  GameNumber(request.game);
}

int Enter(const EnterRequest& request, const PoolToChange& at, CommandEnvironment& environment) {
  weekops::ResultsGiven given;
  // Declared outside the branch because the function made there refers to it and runs later,
  // inside EnterResults.
  std::string scores;
  if (!request.scoresPath.empty()) {
    // Read before EnterResults is called, so a file that cannot be read stops the command with no
    // result stored.
    scores = common::RequiredInputFile(request.scoresPath);
    given = [&](const PoolData& pool, const common::ShownNames& names) {
      return weekops::ReadScoresFile(scores, request.scoresPath, pool, names);
    };
  } else {
    // Gives a list of one. For "enter 3 ELKS" the game is 3, and ELKS is put into the module's
    // spelling before ResultForGame looks at it, since the module's files may spell a name
    // differently from the one shown.
    given = [&](const PoolData& pool, const common::ShownNames& names) {
      const int game = GameNumber(request.game);
      return std::vector<weekops::GivenResult>{
          {game,
           weekops::ResultForGame(pool, game, names.ModuleSpelling(request.result)),
           0,
           {},
           std::nullopt,
           {}}};
    };
  }
  weekops::ResultsEntered entered =
      weekops::EnterResults(at.files, at.name, given, request.tiebreak, request.reason);
  // Reached when EnterResults did not throw, so a refused entry does not mark the pool as changed.
  environment.changedPool = at.name;
  for (const std::string& line : weekops::EntryLines(entered, at.name)) {
    WriteVisibleLines(environment.out, line);
  }
  // A hint and not a failure: the results are stored and the status stays 0.
  if (entered.unrecordedTotal) {
    environment.out << "the week's last game made " << *entered.unrecordedTotal
                    << " points; --tiebreak records them for the tiebreaker\n";
  }
  return 0;
}

}  // namespace

void AddEnterSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<EnterRequest>();
  CommandEnvironment& environment = subcommands.environment();
  // AddChanging gets a reference to the location inside the shared request; the action's copy of
  // the pointer keeps both alive.
  CLI::App& enter = subcommands.AddChanging(
      "enter", "Stores new results: one game's, or a scores file's", request->location,
      [request, &environment](const PoolToChange& at) { return Enter(*request, at, environment); });
  if (!subcommands.DefinesWhole(enter)) return;
  enter.footer(
      "scorvane-pool enter [--dir FOLDER] [NAME] GAME RESULT\n"
      "scorvane-pool enter [--dir FOLDER] [NAME] --from scores.csv [--tiebreak]\n"
      "\n"
      "Stores results as the module stores them when they are entered in its results update, in\n"
      "the order given: .RES, .STA and .CUR, one step that a crash cannot cut in half, while no\n"
      "other program has the pool open. GAME is the game of teams 2*GAME-1 and 2*GAME; RESULT the\n"
      "winner (the team's number, name or short name) or tie; '#3', quoted for the shell, is\n"
      "always team 3.\n"
      "\n"
      "A team may also be named by a word or the start of its name (nashville, Kansas C) when\n"
      "that names one team; a name of none gets the nearest names suggested.\n"
      "\n"
      "A scores file is a spreadsheet saved as CSV (commas, semicolons or tabs). A sheet from a\n"
      "sports site is read by its headings: the teams (Home and Away, or Team and Opponent,\n"
      "Visitor, Winner and Loser) with their points (Home Score and Away Score, Opp Pts, or\n"
      "Points after each team, or one Score of both as 21-17), or the Winner; other columns\n"
      "(Date, Time, Venue) are passed over, and a row without scores, or whose Status is not\n"
      "final (Scheduled, Postponed), is skipped and said. Without headings, a row a game:\n"
      "  GAME,RESULT               3,ELKS   or  ELKS,tie\n"
      "  TEAM,TEAM,RESULT          ELKS,GULLS,ELKS\n"
      "  TEAM,POINTS,TEAM,POINTS   ELKS,21,GULLS,17\n"
      "  TEAM,TEAM,POINTS,POINTS   ELKS,GULLS,21,17\n"
      "The higher points win, equal points are a tie; a first row naming no team is a header.\n"
      "A game stored already with the same result is skipped, and so is a game given again\n"
      "with the same result; with another, nothing is stored (change it with correct). --tiebreak "
      "records the total points of the week's last game,\n"
      "given in the file, for the tiebreaker, in the same step (as tiebreak does). The pool's\n"
      "journal keeps what was stored, with the reason given (see history).");
  AddPoolLocation(enter, request->location);
  AddReasonOption(enter, request->reason);
  // Neither GAME nor RESULT is marked required, because --from goes without them; TakeWords asks
  // for them instead. They must stay in this order after the pool's name, as positionals are
  // filled in the order they are declared.
  enter.add_option("GAME", request->game, "the game's number");
  enter.add_option("RESULT", request->result, "the winning team, or tie");
  enter.add_option("--from", request->scoresPath, "a scores file (CSV), a row a game")
      ->option_text("FILE");
  enter.add_flag("--tiebreak", request->tiebreak,
                 "record the total points of the week's last game from the scores file");
  // Runs once the options hold their values. A ValidationError thrown from it is reported as a
  // mistake in the command line.
  enter.callback([request] { TakeWords(*request); });
}

}  // namespace scorvane::command
