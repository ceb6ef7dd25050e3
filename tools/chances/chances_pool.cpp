/*
 * Loads a stored pool and prepares the input for analysing its games without a result.
 * LoadChancesPool fills in the pool and its standings first, as OpenGamesOf derives the open games
 * and the input from them.
 */
#include "chances/chances_pool.h"

#include "base/cp437.h"
#include "base/refusal.h"
#include "chances/chances_report.h"
#include "pool/stored_pool.h"

namespace scorvane::chances {

OpenGames OpenGamesOf(const PoolData& pool, const StandingsTable& standings) {
  OpenGames open;
  ChancesInput& input = open.input;
  input.participantCount = pool.participantCount;
  for (int p = 1; p <= pool.participantCount; ++p) {
    // The pool numbers participants from 1 and the input from 0, hence the shift here and in the
    // gains below.
    input.pointsScored[static_cast<size_t>(p - 1)] = standings.pointsScored[static_cast<size_t>(p)];
  }
  int games = GameCount(pool.teamCount);
  for (int game = 1; game <= games; ++game) {
    const int first = FirstTeamOf(game);
    const int second = SecondTeamOf(game);
    if (StoredResultOfGame(pool, game) != nullptr) continue;
    // Taken before the game is added, so that g is the game's position in open.games and its row
    // in the input alike.
    size_t g = open.games.size();
    open.games.push_back(game);
    for (int p = 1; p <= pool.participantCount; ++p) {
      input.firstTeamGain[g][static_cast<size_t>(p - 1)] =
          pool.pickValue[static_cast<size_t>(first)][static_cast<size_t>(p)];
      // The second team's number can lie beyond the pick value table; its win then gains nobody
      // anything, and the table is not read.
      input.secondTeamGain[g][static_cast<size_t>(p - 1)] =
          second <= kMaxTeams ? pool.pickValue[static_cast<size_t>(second)][static_cast<size_t>(p)]
                              : 0;
    }
  }
  input.gameCount = static_cast<int>(open.games.size());

  // The check needs the finished input, game count included. It names a participant or game by
  // position from 0, or by a negative number when none is concerned, so both are turned back into
  // the pool's numbers.
  InputProblem problem = CheckChancesInput(input);
  if (!problem.what.empty()) {
    std::string where;
    if (problem.participant >= 0) {
      int p = problem.participant + 1;
      where += "participant " + std::to_string(p) + " (" +
               Cp437TextToUtf8(pool.participantName[static_cast<size_t>(p)]) + ")";
    }
    if (problem.game >= 0) {
      where += std::string(where.empty() ? "" : ", ") + "game " +
               std::to_string(open.games[static_cast<size_t>(problem.game)]);
    }
    throw Refusal("the pool cannot be analysed: " + where + (where.empty() ? "" : ": ") +
                  problem.what);
  }
  return open;
}

std::unique_ptr<ChancesPool> LoadChancesPool(FileReader& files, const std::string& poolName) {
  auto loaded = std::make_unique<ChancesPool>();
  // The results are checked against the games before the totals are read.
  StoredPool stored =
      OpenPoolToRead(files, poolName, {.totals = true, .tiebreaker = true, .givenNames = true});
  loaded->pool = *stored.pool;
  loaded->names = common::ShownNames(loaded->pool, stored.givenNames);
  loaded->tiebreaker = std::move(stored.tiebreaker);
  loaded->standings = *stored.totals;
  OpenGames open = OpenGamesOf(loaded->pool, loaded->standings);
  loaded->openGames = std::move(open.games);
  loaded->input = open.input;
  return loaded;
}

}  // namespace scorvane::chances
