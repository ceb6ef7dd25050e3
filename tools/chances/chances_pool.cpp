#include "chances/chances_pool.h"

#include <array>

#include "base/cp437.h"
#include "base/refusal.h"
#include "chances/chances_report.h"
#include "pool/pool_files.h"

namespace scorvane::chances {

namespace {

bool TeamHasResult(const PoolData& pool, int team) {
  for (int g = 1; g <= pool.gamesPlayed && g <= kMaxGames; ++g) {
    const ResultEntry& entry = pool.results[static_cast<size_t>(g)];
    if (entry.winningTeam == team || entry.losingTeam == team) return true;
  }
  return false;
}

// What makes the stored results no results of this pool: a team beyond the pool's teams, two
// teams that are not one game, or a game stored twice. Empty when they fit.
std::string ResultsProblem(const PoolData& pool) {
  std::array<bool, kMaxGames + 1> stored{};
  for (int g = 1; g <= pool.gamesPlayed && g <= kMaxGames; ++g) {
    const ResultEntry& entry = pool.results[static_cast<size_t>(g)];
    std::string record = "result " + std::to_string(g);
    for (int team : {entry.winningTeam, entry.losingTeam}) {
      if (team < 1 || team > pool.teamCount) {
        return record + " names team " + std::to_string(team) + ", and the pool has " +
               std::to_string(pool.teamCount) + " teams";
      }
    }
    if (Opponent(entry.winningTeam) != entry.losingTeam) {
      return record + " pairs team " + std::to_string(entry.winningTeam) + " with team " +
             std::to_string(entry.losingTeam) + ", which do not play each other";
    }
    int game = (entry.winningTeam + 1) / 2;
    if (stored[static_cast<size_t>(game)]) {
      return record + " is game " + std::to_string(game) + " again";
    }
    stored[static_cast<size_t>(game)] = true;
  }
  return "";
}

}  // namespace

OpenGames OpenGamesOf(const PoolData& pool, const StandingsTable& standings) {
  OpenGames open;
  ChancesInput& input = open.input;
  input.participantCount = pool.participantCount;
  for (int p = 1; p <= pool.participantCount; ++p) {
    input.pointsScored[static_cast<size_t>(p - 1)] = standings.pointsScored[static_cast<size_t>(p)];
  }
  int games = GameCount(pool.teamCount);
  for (int game = 1; game <= games; ++game) {
    int first = 2 * game - 1;
    if (TeamHasResult(pool, first) || TeamHasResult(pool, first + 1)) continue;
    size_t g = open.games.size();
    open.games.push_back(game);
    for (int p = 1; p <= pool.participantCount; ++p) {
      input.firstTeamGain[g][static_cast<size_t>(p - 1)] =
          pool.pickValue[static_cast<size_t>(first)][static_cast<size_t>(p)];
      input.secondTeamGain[g][static_cast<size_t>(p - 1)] =
          first + 1 <= kMaxTeams
              ? pool.pickValue[static_cast<size_t>(first + 1)][static_cast<size_t>(p)]
              : 0;
    }
  }
  input.gameCount = static_cast<int>(open.games.size());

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

std::unique_ptr<ChancesPool> LoadChancesPool(FileSystem& files, const std::string& poolName) {
  auto loaded = std::make_unique<ChancesPool>();
  PoolData& pool = loaded->pool;
  // The results are checked against the games before the totals are read.
  LoadStoredPool(files, poolName, pool, nullptr, StandingsOrder::kKeep);
  if (pool.gamesPlayed > 0) {
    std::string problem = ResultsProblem(pool);
    if (!problem.empty()) {
      throw Refusal("the pool's results (" + poolName + ".RES) are not of its games: " + problem);
    }
    LoadStandingsFile(files, pool, loaded->standings, StandingsOrder::kKeep);
  }
  OpenGames open = OpenGamesOf(pool, loaded->standings);
  loaded->openGames = std::move(open.games);
  loaded->input = open.input;
  return loaded;
}

}  // namespace scorvane::chances
