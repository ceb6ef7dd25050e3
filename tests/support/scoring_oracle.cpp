/*
 * Adds up each participant's scored and lost confidences, one result at a time, and derives the
 * standings from those totals. Score adds without checking for repeats, so each game must be
 * passed once.
 */
#include "support/scoring_oracle.h"

#include <algorithm>
#include <tuple>

#include "pool/pool_data.h"

namespace scorvane::testing {

int ScoringOracle::bestPossible(int participant) const {
  int games = pool_->gameCount();
  // With three games the sum is 3 * 4 / 2 = 6; after losing confidence 3, 3 remain possible.
  return games * (games + 1) / 2 - lost(participant);
}

void ScoringOracle::Score(int team, bool tie) {
  int game = GameOfTeam(team);
  for (int p = 1; p <= pool_->participants; ++p) {
    auto [picked, confidence] = pool_->Pick(p, game);
    Totals& t = totals_[Slot(p)];
    if (!tie && picked == team) {
      t.scored += confidence;
    } else {
      t.lost += confidence;
    }
  }
}

std::vector<int> ScoringOracle::Order() const {
  std::vector<std::tuple<int, int, int>> rows;  // best, scored, participant
  for (int p = 1; p <= pool_->participants; ++p) rows.emplace_back(bestPossible(p), scored(p), p);
  // Sorting through reverse iterators leaves the rows descending, so (6, 0, 2) comes before (6, 0,
  // 1).
  std::sort(rows.rbegin(), rows.rend());
  std::vector<int> order;
  for (const auto& row : rows) order.push_back(std::get<2>(row));
  return order;
}

std::string ScoringOracle::StandingsFileBytes() const {
  std::string bytes;
  for (int p : Order()) {
    bytes += std::to_string(p) + "," + std::to_string(scored(p)) + "," + std::to_string(lost(p)) +
             "," + std::to_string(bestPossible(p)) + "\r\n";
  }
  return bytes;
}

}  // namespace scorvane::testing
