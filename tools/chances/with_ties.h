#pragma once

// The outcomes with ties, one chunk of the tree at a time, over a lane kernel.

#include <algorithm>
#include <array>
#include <cstdint>

#include "chances/outcome_space.h"
#include "chances/portable_lanes.h"

namespace scorvane::chances::detail {

// Walks the tree of results, the games in Prepared::order, each node's totals one addition from
// its parent's. At each node a participant stays in question while fewer of the others are sure
// to stay ahead (their totals so far already beat all the participant can still reach) than the
// places that matter to them: the first three, and anything better than their best place so far.
// At a leaf the first three places come from the highest totals, and only the participants still
// in question whose best place could get better are ranked.
template <typename Kernel>
class TiesChunk {
 public:
  using Lane = typename Kernel::Lane;
  using Values = typename Kernel::Values;

  TiesChunk(const Prepared& prepared, Tally& tally) : p_(prepared), tally_(tally) {
    for (int g = 0; g < p_.k; ++g) {
      for (int i = 0; i < kLanes; ++i) {
        gain_[g][0][i] = static_cast<Lane>(p_.firstGain[g][i]);
        gain_[g][1][i] = static_cast<Lane>(p_.secondGain[g][i]);
      }
    }
    for (int depth = 0; depth <= p_.k; ++depth) {
      for (int i = 0; i < kLanes; ++i) {
        stillToGain_[depth][i] = static_cast<Lane>(p_.stillToGain[depth][i]);
      }
    }
  }

  void Run(int chunk) {
    const int k = p_.k;
    for (int i = 0; i < kLanes; ++i) totals_[0][i] = static_cast<Lane>(p_.start[i]);
    relevantCount_[0] = p_.n;
    for (int i = 0; i < p_.n; ++i)
      relevant_[0][static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    fingerprint_[0] = 1;
    weight_[0] = 1;
    firstWon_[0] = secondWon_[0] = 0;
    int depth = 0;
    for (; depth < p_.tiesTopGames; ++depth) {
      if (!Prune(depth)) return;
      Descend(depth, chunk % 3);
      chunk /= 3;
    }
    if (depth == k) {
      Leaf();
    } else {
      Tree(depth);
    }
  }

 private:
  void Tree(int depth) {
    if (!Prune(depth)) return;
    const int next = depth + 1;
    for (int result = 0; result < 3; ++result) {
      Descend(depth, result);
      if (next == p_.k) {
        Leaf();
      } else {
        Tree(next);
      }
    }
  }

  // The totals, fingerprint, odds and results of the child of the node at `depth` in which its
  // game ends with `result` (0 first team wins, 1 second, 2 tie).
  void Descend(int depth, int result) {
    const int g = p_.order[static_cast<size_t>(depth)];
    const int next = depth + 1;
    totals_[next] = totals_[depth];
    if (result < 2) Kernel::Add(totals_[next], gain_[g][result]);
    result_[depth] = static_cast<std::uint8_t>(result);
    fingerprint_[next] = MultiplyModPrime(fingerprint_[depth], p_.factor[g][result]);
    if (p_.weighted) weight_[next] = weight_[depth] * p_.odds[g][result];
    std::uint32_t bit = std::uint32_t{1} << g;
    firstWon_[next] = firstWon_[depth] | (result == 0 ? bit : 0u);
    secondWon_[next] = secondWon_[depth] | (result == 1 ? bit : 0u);
  }

  // Keeps for the next depth the participants still in question; false when none is.
  bool Prune(int depth) {
    const Values& totals = totals_[depth];
    const Values& still = stillToGain_[depth];
    // Whoever can reach the third highest total so far has fewer than three sure to stay ahead;
    // the others are counted only where their best place is worse than third.
    const int third = Kernel::TopThree(totals).Third();
    const auto& from = relevant_[depth];
    auto& to = relevant_[depth + 1];
    int kept = 0;
    for (int r = 0; r < relevantCount_[depth]; ++r) {
      int i = from[static_cast<size_t>(r)];
      auto reach = static_cast<Lane>(totals[i] + still[i]);
      bool inQuestion =
          reach >= third ||
          (tally_.fewestAhead[i] > 3 && Kernel::CountAbove(totals, reach) < tally_.fewestAhead[i]);
      if (inQuestion) to[static_cast<size_t>(kept++)] = from[static_cast<size_t>(r)];
    }
    relevantCount_[depth + 1] = kept;
    return kept > 0;
  }

  void Leaf() {
    const int k = p_.k;
    const Values& totals = totals_[k];
    // The first three places from the highest totals; nobody cut from the tree is among them.
    const TopLevels top = Kernel::TopThree(totals);
    int placed = 0;
    for (int level = 0; level < top.levels; ++level) {
      auto r = static_cast<size_t>(level);
      const bool alone = top.count[r] == 1;
      ForEachLane(top.mask[r], [&](int i) {
        CountPlace(i, placed, alone);
        tally_.fewestAhead[i] = std::min(tally_.fewestAhead[i], placed);
      });
      placed += top.count[r];
    }
    // Everyone else has at least `placed` ahead; only those whose best place that would better
    // are ranked.
    const auto& inQuestion = relevant_[k];
    for (int r = 0; r < relevantCount_[k]; ++r) {
      int i = inQuestion[static_cast<size_t>(r)];
      if (tally_.fewestAhead[i] <= placed) continue;
      tally_.fewestAhead[i] =
          std::min(tally_.fewestAhead[i], Kernel::CountAbove(totals, totals[i]));
    }
  }

  void CountPlace(int i, int ahead, bool alone) {
    const int k = p_.k;
    auto row = static_cast<size_t>(i);
    auto place = static_cast<size_t>(ahead);
    ++(alone ? tally_.alone : tally_.shared)[row][place];
    if (p_.weighted) {
      (alone ? tally_.aloneWeight : tally_.sharedWeight)[row][place] += WeightUnits(weight_[k]);
    }
    if (ahead != 0) return;
    tally_.seenFirstWins[i] |= firstWon_[k];
    tally_.seenSecondWins[i] |= secondWon_[k];
    tally_.seenTies[i] |= ~(firstWon_[k] | secondWon_[k]) & AllGames();
    const size_t base = row * static_cast<size_t>(k) * 3;
    for (int depth = 0; depth < k; ++depth) {
      size_t slot =
          base + static_cast<size_t>(p_.order[static_cast<size_t>(depth)]) * 3 + result_[depth];
      tally_.fingerprint[slot] = AddModPrime(tally_.fingerprint[slot], fingerprint_[k]);
      ++tally_.firstCount[slot];
    }
  }

  std::uint32_t AllGames() const {
    return p_.k == 0 ? 0u : static_cast<std::uint32_t>((std::uint64_t{1} << p_.k) - 1);
  }

  const Prepared& p_;
  Tally& tally_;
  std::array<std::array<Values, 2>, kMaxGames> gain_;
  std::array<Values, kMaxGames + 1> stillToGain_;
  // Per depth: the node's totals, the participants still in question, the outcome's fingerprint
  // and probability so far, and the games decided each way.
  std::array<Values, kMaxGames + 1> totals_;
  std::array<std::array<std::uint8_t, kLanes>, kMaxGames + 1> relevant_{};
  std::array<int, kMaxGames + 1> relevantCount_{};
  std::array<std::uint64_t, kMaxGames + 1> fingerprint_{};
  std::array<double, kMaxGames + 1> weight_{};
  std::array<std::uint32_t, kMaxGames + 1> firstWon_{}, secondWon_{};
  std::array<std::uint8_t, kMaxGames> result_{};  // per depth, the result taken
};

}  // namespace scorvane::chances::detail
