#pragma once

// The outcomes without ties, one chunk at a time, over a lane kernel.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "chances/outcome_space.h"
#include "chances/portable_lanes.h"

namespace scorvane::chances::detail {

// Visits the outcomes of one chunk in Gray-code order of its inner games. In each outcome the
// first three places come from the highest totals alone: the highest value and the lanes that
// hold it, then the next highest, until three participants are placed.
//
// The best and the worst place need every participant's place, but only where it can still move
// them: for each block of 64 outcomes (the six lowest games) a participant's total lies between
// the bounds those games allow, and who can overtake them, or never can, follows from the
// others' bounds. Only participants whose best or worst place the block might change are ranked
// in its outcomes.
template <typename Kernel>
class TwoWayChunk {
 public:
  using Lane = typename Kernel::Lane;
  using Values = typename Kernel::Values;

  TwoWayChunk(const Prepared& prepared, Tally& tally, FirstBits& firstBits)
      : p_(prepared),
        tally_(tally),
        firstWords_(firstBits.words.empty() ? nullptr : firstBits.words.data()),
        wordsPerParticipant_(firstBits.wordsPerParticipant) {}

  void Run(int chunk) {
    const int inner = p_.twoWayInnerGames;
    blockGames_ = std::min(inner, 6);
    allGames_ = p_.k == 0 ? 0u : static_cast<std::uint32_t>((std::uint64_t{1} << p_.k) - 1);
    const std::uint32_t chunkBits = static_cast<std::uint32_t>(chunk) << inner;
    StartTotals(chunkBits);
    for (int g = 0; g < inner; ++g) {
      for (int i = 0; i < kLanes; ++i) {
        flip_[g][i] = static_cast<Lane>(p_.secondGain[g][i] - p_.firstGain[g][i]);
      }
    }
    if (p_.weighted) {
      chunkWeight_ = 1;
      for (int g = inner; g < p_.k; ++g) {
        chunkWeight_ *= p_.odds[g][((chunkBits >> g) & 1u) != 0 ? 1 : 0];
      }
    }
    Walk(chunkBits);
  }

 private:
  // The totals with every inner game won by its first team and the chunk's results for the rest;
  // `outer` leaves out the block's games, whose least and most the block bounds hold.
  void StartTotals(std::uint32_t chunkBits) {
    std::array<int, kLanes> total = p_.start;
    std::array<int, kLanes> outer = p_.start;
    std::array<int, kLanes> blockLow{}, blockHigh{};
    for (int g = 0; g < p_.k; ++g) {
      bool second = ((chunkBits >> g) & 1u) != 0;
      const auto& gain = second ? p_.secondGain[g] : p_.firstGain[g];
      for (int i = 0; i < kLanes; ++i) {
        total[i] += gain[i];
        if (g >= blockGames_) {
          outer[i] += gain[i];
        } else {
          blockLow[i] += std::min(p_.firstGain[g][i], p_.secondGain[g][i]);
          blockHigh[i] += std::max(p_.firstGain[g][i], p_.secondGain[g][i]);
        }
      }
    }
    for (int i = 0; i < kLanes; ++i) {
      totals_[i] = static_cast<Lane>(total[i]);
      outer_[i] = static_cast<Lane>(outer[i]);
      blockLow_[i] = static_cast<Lane>(blockLow[i]);
      blockHigh_[i] = static_cast<Lane>(blockHigh[i]);
    }
  }

  // Every outcome of the chunk's inner games, each one game's flip from the one before.
  void Walk(std::uint32_t chunkBits) {
    std::uint32_t gray = 0;
    const std::uint32_t steps = std::uint32_t{1} << p_.twoWayInnerGames;
    const std::uint32_t blockMask = (std::uint32_t{1} << blockGames_) - 1;
    for (std::uint32_t step = 0; step < steps; ++step) {
      if (step > 0) {
        int g = std::countr_zero(step);
        std::uint32_t bit = std::uint32_t{1} << g;
        if ((gray & bit) != 0) {
          Kernel::Subtract(totals_, flip_[g]);
          if (g >= blockGames_) Kernel::Subtract(outer_, flip_[g]);
        } else {
          Kernel::Add(totals_, flip_[g]);
          if (g >= blockGames_) Kernel::Add(outer_, flip_[g]);
        }
        gray ^= bit;
      }
      if ((step & blockMask) == 0) StartBlock();
      Evaluate(chunkBits | gray, gray);
    }
  }

  void StartBlock() {
    const int n = p_.n;
    rankedCount_ = 0;
    bool boundsMade = false;
    Values low, high;
    for (int i = 0; i < n; ++i) {
      bool bestCanMove = tally_.fewestAhead[i] > 0;
      bool worstCanMove = tally_.mostAhead[i] < n - 1;
      if (!bestCanMove && !worstCanMove) continue;
      if (!boundsMade) {
        low = Kernel::Sum(outer_, blockLow_);
        high = Kernel::Sum(outer_, blockHigh_);
        boundsMade = true;
      }
      // Participants sure to be ahead in every outcome of the block, and those who can be ahead
      // in one (less the participant itself).
      int sureAhead = Kernel::CountAbove(low, high[i]);
      int mayBeAhead = Kernel::CountAbove(high, low[i]) - (high[i] > low[i] ? 1 : 0);
      if ((bestCanMove && sureAhead < tally_.fewestAhead[i]) ||
          (worstCanMove && mayBeAhead > tally_.mostAhead[i])) {
        ranked_[static_cast<size_t>(rankedCount_++)] = static_cast<std::uint8_t>(i);
      }
    }
  }

  void Evaluate(std::uint32_t outcome, std::uint32_t innerBits) {
    std::uint64_t weight = 0;
    if (p_.weighted) {
      double w = chunkWeight_ * p_.twoWayLowWeight[innerBits & p_.twoWayLowMask] *
                 p_.twoWayHighWeight[innerBits >> p_.twoWayLowGames];
      weight = WeightUnits(w);
    }
    Kernel::ForTopThree(totals_, [&](const LaneMask& mask, int count, int placed) {
      if (count == 1) {
        CountPlace(OnlyLane(mask), placed, true, weight, outcome);
      } else {
        ForEachLaneOf(mask, count, [&](int i) { CountPlace(i, placed, false, weight, outcome); });
      }
    });
    for (int r = 0; r < rankedCount_; ++r) {
      int i = ranked_[static_cast<size_t>(r)];
      int ahead = Kernel::CountAbove(totals_, totals_[i]);
      tally_.fewestAhead[i] = std::min(tally_.fewestAhead[i], ahead);
      tally_.mostAhead[i] = std::max(tally_.mostAhead[i], ahead);
    }
  }

  void CountPlace(int i, int ahead, bool alone, std::uint64_t weight, std::uint32_t outcome) {
    auto row = static_cast<size_t>(i);
    auto place = static_cast<size_t>(ahead);
    ++(alone ? tally_.alone : tally_.shared)[row][place];
    if (p_.weighted) (alone ? tally_.aloneWeight : tally_.sharedWeight)[row][place] += weight;
    // The best and worst places need no update here: where a place can move them the
    // participant is ranked in the block.
    if (ahead != 0) return;
    tally_.seenSecondWins[i] |= outcome;
    tally_.seenFirstWins[i] |= ~outcome & allGames_;
    if (firstWords_ != nullptr) {
      firstWords_[row * wordsPerParticipant_ + (outcome >> 6)] |= std::uint64_t{1}
                                                                  << (outcome & 63u);
    }
  }

  const Prepared& p_;
  Tally& tally_;
  std::uint64_t* firstWords_;  // FirstBits::words, or nothing when they are not kept
  size_t wordsPerParticipant_;
  int blockGames_ = 0;
  std::uint32_t allGames_ = 0;
  double chunkWeight_ = 1;
  Values totals_, outer_, blockLow_, blockHigh_;
  std::array<Values, kMaxGames> flip_;  // second-team gain less first-team gain
  // The participants ranked in every outcome of the block.
  std::array<std::uint8_t, kLanes> ranked_{};
  int rankedCount_ = 0;
};

}  // namespace scorvane::chances::detail
