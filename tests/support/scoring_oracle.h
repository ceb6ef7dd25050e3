#pragma once

#include <array>
#include <string>
#include <vector>

#include "pool/pool_data.h"
#include "support/pool_builder.h"

namespace scorvane::testing {

// What each participant of a built pool has scored and lost after some results, worked out from
// the builder's picks apart from the scoring code: a right pick scores its confidence, a wrong
// one or a tie loses it. It reads the builder as it is when asked, so it may be made before the
// pool is set up. A copy goes on from the same totals, for a result that is only supposed.
class ScoringOracle {
 public:
  explicit ScoringOracle(const PoolBuilder& pool) : pool_(&pool) {}

  // The game of `team` ended: won by it, or tied.
  void Score(int team, bool tie);

  int scored(int participant) const { return totals_[Slot(participant)].scored; }
  int lost(int participant) const { return totals_[Slot(participant)].lost; }
  // Every confidence value of a participant (1 + 2 + ... + the game count) less what was lost.
  int bestPossible(int participant) const;

  // The participants by best possible, then points scored, then the higher number first.
  std::vector<int> Order() const;
  // The standings file in that order: "participant,scored,lost,best" lines.
  std::string StandingsFileBytes() const;

 private:
  struct Totals {
    int scored = 0;
    int lost = 0;
  };
  static size_t Slot(int participant) { return static_cast<size_t>(participant); }

  const PoolBuilder* pool_;
  std::array<Totals, kMaxParticipants + 1> totals_{};
};

}  // namespace scorvane::testing
