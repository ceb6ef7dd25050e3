/*
 * Decides who wins a week by narrowing the field in stages: points, then tiebreaker guesses, then
 * correct picks. FinalTotalsOf gathers the points and correct picks, and DecideWinners passes the
 * survivors of each stage to the next, stopping when one is left or the tiebreaker can't be
 * applied. Each stage is a call of Smallest with its own key. Participants are numbered from 1,
 * but the totals and guesses are stored from entry 0.
 */
#include "common/winners.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace scorvane::common {

namespace {

size_t Index(int number) { return static_cast<size_t>(number); }

// The participants among `among` with the smallest value of `key`.
std::vector<int> Smallest(const std::vector<int>& among, const std::function<int(int)>& key) {
  // `among` must not be empty. The order is kept, so the winners stay in participant order.
  int best = key(among.front());
  for (int p : among) best = std::min(best, key(p));
  std::vector<int> kept;
  for (int p : among) {
    if (key(p) == best) kept.push_back(p);
  }
  return kept;
}

}  // namespace

bool Winners::Has(int participant) const {
  return std::find(participants.begin(), participants.end(), participant) != participants.end();
}

// Three bands that don't overlap while guess and total lie between 0 and kMaxTiebreakTotal, here
// M: up to M for a guess that counts normally, M + 2 to 2M + 1 for one over the total under
// kNotOver, 2M + 2 for a blank. With a total of 40 under kNotOver, 30 gives 10 and beats 41, which
// gives M + 2.
int GuessDistance(std::optional<int> guess, int total, TiebreakRule rule) {
  if (!guess) return 2 * (kMaxTiebreakTotal + 1);
  if (rule == TiebreakRule::kNotOver && *guess > total) {
    return kMaxTiebreakTotal + 1 + (*guess - total);
  }
  return std::abs(*guess - total);
}

FinalTotals FinalTotalsOf(const PoolData& pool, const StandingsTable& standings) {
  FinalTotals totals;
  for (int p = 1; p <= pool.participantCount; ++p) {
    // pointsScored is indexed by participant number, while push_back puts participant 1 in entry
    // 0.
    totals.scored.push_back(standings.pointsScored[Index(p)]);
    int correct = 0;
    for (int game = 1; game <= GameCount(pool.teamCount); ++game) {
      const ResultEntry* result = StoredResultOfGame(pool, game);
      if (result == nullptr || result->resultKind == kResultTied) continue;
      // The pick is on the game's first team with a confidence value (a pick on both counts
      // as one on the first).
      int picked = 0;
      for (int team : {FirstTeamOf(game), SecondTeamOf(game)}) {
        if (picked == 0 && team <= kMaxTeams && pool.pickValue[Index(team)][Index(p)] != 0) {
          picked = team;
        }
      }
      if (picked != 0 && result->winningTeam == picked) ++correct;
    }
    totals.correctPicks.push_back(correct);
  }
  return totals;
}

Winners DecideWinners(const FinalTotals& totals, bool finished,
                      const std::optional<Tiebreaker>& tiebreaker, TiebreakRule rule) {
  Winners winners;
  const std::vector<int>& scored = totals.scored;
  // Returns the default kNotFinished with no participants; it also keeps an empty list from
  // Smallest.
  if (!finished || scored.empty()) return winners;
  std::vector<int> everybody;
  for (size_t i = 0; i < scored.size(); ++i) everybody.push_back(static_cast<int>(i + 1));
  // The points are negated, so the smallest key is the highest score.
  winners.tiedOnPoints = Smallest(everybody, [&](int p) { return -scored[Index(p - 1)]; });
  // Set before the tiebreaker is looked at, so that without one, or while its total is awaited,
  // the result names everyone tied on points.
  winners.participants = winners.tiedOnPoints;
  if (winners.tiedOnPoints.size() == 1) {
    winners.rule = WinnerRule::kPoints;
    return winners;
  }
  if (!tiebreaker) {
    winners.rule = WinnerRule::kNoTiebreaker;
    return winners;
  }
  if (!tiebreaker->actualTotal) {
    winners.rule = WinnerRule::kAwaitingTotal;
    return winners;
  }
  const int total = *tiebreaker->actualTotal;
  // The guesses need an entry for each participant tied on points. If all of them are blank, their
  // distances are equal and the correct picks decide.
  winners.tiedOnGuesses = Smallest(winners.tiedOnPoints, [&](int p) {
    return GuessDistance(tiebreaker->guesses[Index(p - 1)], total, rule);
  });
  winners.participants = winners.tiedOnGuesses;
  if (winners.tiedOnGuesses.size() == 1) {
    winners.rule = WinnerRule::kTiebreaker;
    return winners;
  }
  winners.participants =
      Smallest(winners.tiedOnGuesses, [&](int p) { return -totals.correctPicks[Index(p - 1)]; });
  winners.rule = winners.participants.size() == 1 ? WinnerRule::kCorrectPicks : WinnerRule::kShared;
  return winners;
}

}  // namespace scorvane::common
