#include "export/week.h"

#include <algorithm>
#include <cstdlib>

#include "base/refusal.h"
#include "pool/pool_files.h"
#include "scoring/totals.h"

namespace scorvane::exporting {

namespace {

size_t Index(int number) { return static_cast<size_t>(number); }

Pick PickOf(const Week& week, int participant, int game) {
  const auto& picks = week.pool.picks[Index(participant)];
  Pick pick;
  for (int team : {2 * game - 1, 2 * game}) {
    if (team > kMaxTeams) continue;
    int confidence = ConfidenceValue(picks[Index(team)]);
    if (confidence != 0 && pick.team == 0) {
      pick.team = team;
      pick.confidence = confidence;
    }
  }
  if (pick.team == 0) return pick;
  const ResultEntry* result = week.ResultOfGame(game);
  if (result == nullptr) {
    pick.outcome = PickOutcome::kOpen;
  } else if (result->resultKind == kResultTied) {
    pick.outcome = PickOutcome::kLostInTie;
  } else {
    pick.outcome = result->winningTeam == pick.team ? PickOutcome::kWon : PickOutcome::kLost;
  }
  return pick;
}

// Points scored after each stored result, by the module's own rule, applied game by game from 0.
void ReplayScores(Week& week) {
  const PoolData& pool = week.pool;
  StandingsTable replay;
  replay.maxTotal = MaxTotal(pool.teamCount);
  week.scoredAfter.assign(Index(pool.participantCount), std::vector<int>(1, 0));
  for (int game = 1; game <= pool.gamesPlayed; ++game) {
    ApplyGameResult(pool, replay, game, pool.results[Index(game)].resultKind == kResultTied);
    for (int p = 1; p <= pool.participantCount; ++p) {
      week.scoredAfter[Index(p - 1)].push_back(replay.pointsScored[Index(p)]);
    }
  }
}

chances::ChancesResult ComputeWeekChances(const Week& week, const std::string& shownAs) {
  const PoolData& pool = week.pool;
  chances::ChancesInput input;
  input.participantCount = pool.participantCount;
  for (int p = 1; p <= pool.participantCount; ++p) {
    input.pointsScored[Index(p - 1)] = week.standings.pointsScored[Index(p)];
  }
  std::vector<int> openGames;
  for (int game = 1; game <= week.gameCount; ++game) {
    if (week.ResultOfGame(game) != nullptr) continue;
    size_t g = openGames.size();
    openGames.push_back(game);
    for (int p = 1; p <= pool.participantCount; ++p) {
      const Pick& pick = week.picks[Index(p - 1)][Index(game - 1)];
      auto& gain = pick.team == 2 * game - 1 ? input.firstTeamGain : input.secondTeamGain;
      if (pick.team != 0) gain[g][Index(p - 1)] = pick.confidence;
    }
  }
  input.gameCount = static_cast<int>(openGames.size());
  chances::InputProblem problem = chances::CheckChancesInput(input);
  if (!problem.what.empty()) {
    std::string where;
    if (problem.participant >= 0) where += "participant " + std::to_string(problem.participant + 1);
    if (problem.game >= 0) {
      where += std::string(where.empty() ? "" : ", ") + "game " +
               std::to_string(openGames[Index(problem.game)]);
    }
    throw Refusal(shownAs, "who can still win cannot be worked out for this pool: " + where +
                               (where.empty() ? "" : ": ") + problem.what);
  }
  return chances::ComputeChances(input, false);
}

}  // namespace

const ResultEntry* Week::ResultOfGame(int game) const {
  for (int k = 1; k <= pool.gamesPlayed && k <= kMaxGames; ++k) {
    const ResultEntry& entry = pool.results[Index(k)];
    for (int team : {entry.winningTeam, entry.losingTeam}) {
      if (team == 2 * game - 1 || team == 2 * game) return &entry;
    }
  }
  return nullptr;
}

Winners DecideWinners(const std::vector<int>& scored, bool finished,
                      const std::optional<tiebreak::Tiebreaker>& tiebreaker) {
  Winners winners;
  if (!finished || scored.empty()) return winners;
  int most = *std::max_element(scored.begin(), scored.end());
  for (size_t i = 0; i < scored.size(); ++i) {
    if (scored[i] == most) winners.tiedOnPoints.push_back(static_cast<int>(i + 1));
  }
  if (winners.tiedOnPoints.size() == 1) {
    winners.rule = WinnerRule::kPoints;
    winners.participants = winners.tiedOnPoints;
    return winners;
  }
  if (!tiebreaker || !tiebreaker->actualTotal) {
    winners.rule = WinnerRule::kSharedNoTiebreaker;
    winners.participants = winners.tiedOnPoints;
    return winners;
  }
  auto distance = [&](int participant) {
    return std::abs(tiebreaker->guesses[Index(participant - 1)] - *tiebreaker->actualTotal);
  };
  int closest = distance(winners.tiedOnPoints.front());
  for (int p : winners.tiedOnPoints) closest = std::min(closest, distance(p));
  for (int p : winners.tiedOnPoints) {
    if (distance(p) == closest) winners.participants.push_back(p);
  }
  winners.rule =
      winners.participants.size() == 1 ? WinnerRule::kTiebreaker : WinnerRule::kSharedTiebreaker;
  return winners;
}

std::unique_ptr<Week> LoadWeek(FileSystem& files, const std::string& poolName,
                               const std::string& shownAs) {
  auto week = std::make_unique<Week>();
  PoolData& pool = week->pool;
  LoadStoredPool(files, poolName, pool, &week->standings, StandingsOrder::kFromFile);
  if (pool.gamesPlayed == 0) {
    // Before the first result every total is 0 and the standings stand in the module's order of
    // equal keys: the higher participant number first.
    for (int place = 1; place <= pool.participantCount; ++place) {
      week->standings.standingsOrder[Index(place)] =
          static_cast<std::int16_t>(pool.participantCount + 1 - place);
    }
  }
  week->gameCount = GameCount(pool.teamCount);
  week->tiebreaker = tiebreak::LoadTiebreaker(files, poolName, pool.participantCount);

  week->picks.resize(Index(pool.participantCount));
  for (int p = 1; p <= pool.participantCount; ++p) {
    for (int game = 1; game <= week->gameCount; ++game) {
      week->picks[Index(p - 1)].push_back(PickOf(*week, p, game));
    }
  }
  ReplayScores(*week);
  week->chances = ComputeWeekChances(*week, shownAs);

  std::vector<int> scored;
  for (int p = 1; p <= pool.participantCount; ++p) {
    scored.push_back(week->standings.pointsScored[Index(p)]);
  }
  week->winners = DecideWinners(scored, week->finished(), week->tiebreaker);

  for (int place = 1; place <= pool.participantCount; ++place) {
    Place row;
    row.place = place;
    row.participant = week->standings.standingsOrder[Index(place)];
    if (row.participant < 1 || row.participant > pool.participantCount) {
      throw Refusal(shownAs,
                    "the standings file names no participant at place " + std::to_string(place));
    }
    auto p = Index(row.participant);
    row.pointsScored = week->standings.pointsScored[p];
    row.pointsLost = week->standings.pointsLost[p];
    row.bestPossible =
        pool.gamesPlayed > 0 ? week->standings.bestPossible[p] : MaxTotal(pool.teamCount);
    const chances::ParticipantChances& chances = week->chances.participants[p - 1];
    row.firstOutcomes = chances.first();
    row.clinched = row.firstOutcomes == week->chances.outcomes;
    row.out = chances.eliminated();
    week->places.push_back(row);
  }
  return week;
}

}  // namespace scorvane::exporting
