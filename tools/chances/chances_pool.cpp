#include "chances/chances_pool.h"

#include <stdexcept>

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

}  // namespace

std::unique_ptr<ChancesPool> LoadChancesPool(FileSystem& files, const std::string& poolName) {
  auto loaded = std::make_unique<ChancesPool>();
  PoolData& pool = loaded->pool;
  pool.poolName = poolName;
  LoadCurrent(files, pool);
  LoadDat(files, pool);
  if (pool.gamesPlayed > 0) {
    LoadResults(files, pool);
    LoadStandingsFile(files, pool, loaded->standings, StandingsOrder::kKeep);
  }

  ChancesInput& input = loaded->input;
  input.participantCount = pool.participantCount;
  for (int p = 1; p <= pool.participantCount; ++p) {
    input.pointsScored[static_cast<size_t>(p - 1)] =
        loaded->standings.pointsScored[static_cast<size_t>(p)];
  }
  int games = GameCount(pool.teamCount);
  for (int game = 1; game <= games; ++game) {
    int first = 2 * game - 1;
    if (TeamHasResult(pool, first) || TeamHasResult(pool, first + 1)) continue;
    size_t g = loaded->openGames.size();
    loaded->openGames.push_back(game);
    for (int p = 1; p <= pool.participantCount; ++p) {
      const auto& picks = pool.picks[static_cast<size_t>(p)];
      input.firstTeamGain[g][static_cast<size_t>(p - 1)] =
          ConfidenceValue(picks[static_cast<size_t>(first)]);
      input.secondTeamGain[g][static_cast<size_t>(p - 1)] =
          first + 1 <= kMaxTeams ? ConfidenceValue(picks[static_cast<size_t>(first + 1)]) : 0;
    }
  }
  input.gameCount = static_cast<int>(loaded->openGames.size());

  InputProblem problem = CheckChancesInput(input);
  if (!problem.what.empty()) {
    std::string where;
    if (problem.participant >= 0) {
      int p = problem.participant + 1;
      where += "participant " + std::to_string(p) + " (" +
               Utf8(pool.participantName[static_cast<size_t>(p)]) + ")";
    }
    if (problem.game >= 0) {
      where += std::string(where.empty() ? "" : ", ") + "game " +
               std::to_string(loaded->openGames[static_cast<size_t>(problem.game)]);
    }
    throw std::runtime_error("the pool cannot be analysed: " + where + (where.empty() ? "" : ": ") +
                             problem.what);
  }
  return loaded;
}

}  // namespace scorvane::chances
