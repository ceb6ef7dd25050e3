#pragma once

// The outcomes with ties, one chunk at a time, over a lane kernel.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "chances/outcome_space.h"
#include "chances/portable_lanes.h"

namespace scorvane::chances::detail {

// Visits the outcomes of one chunk in blocks. The outer games walk from block to block one digit
// at a time, and inside each block the inner games do, so that every outcome's totals are one
// addition from the last one's; the first three places of an outcome come from its highest
// totals alone.
//
// What a participant's first places tell is gathered per block and added up at its end: whether
// an inner game matters to them (told exactly, since in a block every other game is fixed) and,
// for the outer games, the block's fingerprint. The best places found here are those among the
// first three; better places further down come from a search of their own.
template <typename Kernel>
class TiesChunk {
 public:
  using Lane = typename Kernel::Lane;
  using Values = typename Kernel::Values;

  TiesChunk(const Prepared& prepared, Tally& tally)
      : p_(prepared), tally_(tally), inner_(prepared.tiesInner) {
    // change 4h + 0: less the first team's gain, 1: plus it, 2: less the second team's, 3: plus.
    for (int h = 0; h < inner_.count; ++h) {
      const int g = inner_.game[static_cast<size_t>(h)];
      for (int i = 0; i < kLanes; ++i) {
        const auto first = static_cast<Lane>(p_.firstGain[g][i]);
        const auto second = static_cast<Lane>(p_.secondGain[g][i]);
        change_[4 * h + 0][i] = static_cast<Lane>(-first);
        change_[4 * h + 1][i] = first;
        change_[4 * h + 2][i] = static_cast<Lane>(-second);
        change_[4 * h + 3][i] = second;
        innerStart_[i] = static_cast<Lane>(innerStart_[i] + first);
      }
    }
  }

  void Run(int chunk) {
    StartChunk(chunk);
    const size_t blocks = p_.tiesOuterSteps.size() + 1;
    for (size_t b = 0; b < blocks; ++b) {
      if (b > 0) StepOuter(p_.tiesOuterSteps[b - 1]);
      RunBlock();
    }
  }

 private:
  // The outer games' digits and what follows from them: the chunk's games as its number says,
  // the walked ones all 0.
  void StartChunk(int chunk) {
    std::array<int, kLanes> outer = p_.start;
    for (size_t o = 0; o < p_.tiesOuter.size(); ++o) {
      int digit = 0;
      if (static_cast<int>(o) < p_.tiesChunkGames) {
        digit = chunk % 3;
        chunk /= 3;
      }
      outerDigit_[o] = digit;
      const int g = p_.tiesOuter[o];
      const int result = ResultOfDigit(digit);
      if (result == 0 || result == 1) {
        const auto& gain = result == 0 ? p_.firstGain[g] : p_.secondGain[g];
        for (int i = 0; i < kLanes; ++i) outer[static_cast<size_t>(i)] += gain[i];
      }
    }
    for (int i = 0; i < kLanes; ++i) outer_[i] = static_cast<Lane>(outer[static_cast<size_t>(i)]);
    OuterChanged();
  }

  // Moves one walked outer game one digit on.
  void StepOuter(const DigitStep& step) {
    const size_t o = static_cast<size_t>(p_.tiesChunkGames) + step.digit;
    const int g = p_.tiesOuter[o];
    for (int digit : {int{step.from}, int{step.to}}) {
      const int result = ResultOfDigit(digit);
      if (result == kTieResult) continue;
      const auto& gain = result == 0 ? p_.firstGain[g] : p_.secondGain[g];
      const bool taken = digit == step.from;
      for (int i = 0; i < kLanes; ++i) {
        const auto lane = static_cast<Lane>(gain[i]);
        outer_[i] = static_cast<Lane>(taken ? outer_[i] - lane : outer_[i] + lane);
      }
    }
    outerDigit_[o] = step.to;
    OuterChanged();
  }

  // The fingerprint, probability and results of the outer games as their digits stand.
  void OuterChanged() {
    outerFingerprint_ = 1;
    double weight = 1;
    outerFirstWins_ = outerSecondWins_ = outerTies_ = 0;
    for (size_t o = 0; o < p_.tiesOuter.size(); ++o) {
      const int g = p_.tiesOuter[o];
      const int result = ResultOfDigit(outerDigit_[o]);
      outerFingerprint_ = MultiplyModPrime(outerFingerprint_, p_.factor[g][result]);
      if (p_.weighted) weight *= p_.odds[g][result];
      const std::uint32_t bit = std::uint32_t{1} << g;
      (result == 0 ? outerFirstWins_ : result == 1 ? outerSecondWins_ : outerTies_) |= bit;
    }
    outerWeight_ = p_.weighted ? WeightUnits(weight) : 0;
  }

  void RunBlock() {
    const Values start = Kernel::Sum(outer_, innerStart_);
    Kernel::WalkTopThree(start, change_, inner_.steps.data(), inner_.steps.size(),
                         [&](const InnerOutcome& outcome, const LaneMask& mask, int lanes,
                             int placed) { CountLevel(outcome, mask, lanes, placed); });
    EndBlock();
  }

  // Counts the places of one level of the highest totals of an outcome.
  void CountLevel(const InnerOutcome& outcome, const LaneMask& mask, int lanes, int placed) {
    std::uint64_t weight = 0;
    if (p_.weighted) {
      weight = static_cast<std::uint64_t>((static_cast<WideUnits>(outerWeight_) * outcome.weight) >>
                                          kWeightBits);
    }
    if (lanes == 1) {
      CountPlace(OnlyLane(mask), placed, true, weight, outcome);
      return;
    }
    // As ForEachLaneOf does, written out here: through it this loop measured a quarter slower.
    std::uint64_t low = mask[0] | (std::uint64_t{mask[1]} << 32);
    std::uint64_t high = mask[2];
    for (int turn = 0; turn < lanes; ++turn) {
      const bool inLow = low != 0;
      const int lane = inLow ? std::countr_zero(low) : 64 + std::countr_zero(high);
      low = inLow ? low & (low - 1) : low;
      high = inLow ? high : high & (high - 1);
      CountPlace(lane, placed, false, weight, outcome);
    }
  }

  void CountPlace(int i, int ahead, bool alone, std::uint64_t weight, const InnerOutcome& outcome) {
    const auto row = static_cast<size_t>(i);
    const auto place = static_cast<size_t>(ahead);
    ++(alone ? tally_.alone : tally_.shared)[row][place];
    if (p_.weighted) (alone ? tally_.aloneWeight : tally_.sharedWeight)[row][place] += weight;
    // The best places among the first three follow from these counts.
    if (ahead != 0) return;
    tally_.seenFirstWins[row] |= outcome.firstWins;
    tally_.seenSecondWins[row] |= outcome.secondWins;
    tally_.seenTies[row] |= outcome.ties;
    Tally::Block& block = tally_.block;
    if (block.firsts[row]++ == 0) {
      block.firstLanes[static_cast<size_t>(block.firstLaneCount++)] = static_cast<std::uint8_t>(i);
    }
    block.fingerprint[row] = AddModPrime(block.fingerprint[row], outcome.fingerprint);
    block.firstBits[row * inner_.words() + (outcome.place >> 6u)] |= std::uint64_t{1}
                                                                     << (outcome.place & 63u);
  }

  // Adds what the block's first places tell to the tally, and clears the block's room.
  void EndBlock() {
    Tally::Block& block = tally_.block;
    const size_t words = inner_.words();
    for (int f = 0; f < block.firstLaneCount; ++f) {
      const size_t row = block.firstLanes[static_cast<size_t>(f)];
      std::uint64_t* bits = block.firstBits.data() + row * words;
      tally_.innerMatters[row] |= InnerGamesThatMatter(bits, ~tally_.innerMatters[row]);
      std::fill(bits, bits + words, 0);
      tally_.seenFirstWins[row] |= outerFirstWins_;
      tally_.seenSecondWins[row] |= outerSecondWins_;
      tally_.seenTies[row] |= outerTies_;
      const std::uint64_t fingerprint = MultiplyModPrime(outerFingerprint_, block.fingerprint[row]);
      const size_t base = row * static_cast<size_t>(p_.k) * 3;
      for (size_t o = 0; o < p_.tiesOuter.size(); ++o) {
        const size_t slot = base + static_cast<size_t>(p_.tiesOuter[o]) * 3 +
                            static_cast<size_t>(ResultOfDigit(outerDigit_[o]));
        tally_.fingerprint[slot] = AddModPrime(tally_.fingerprint[slot], fingerprint);
        tally_.firstCount[slot] += block.firsts[row];
      }
      block.fingerprint[row] = 0;
      block.firsts[row] = 0;
    }
    block.firstLaneCount = 0;
  }

  // Of the inner games in `unknown` (bits by game), those whose result changes whether the
  // participant finishes first somewhere in the block: where two outcomes differing in that game
  // alone differ in their bits.
  std::uint32_t InnerGamesThatMatter(const std::uint64_t* bits, std::uint32_t unknown) const {
    // Per digit h < 3, the bits of a word whose digit h is 0.
    constexpr std::uint64_t kDigitZero[3] = {0x1111111111111111ull, 0x000F000F000F000Full,
                                             0x000000000000FFFFull};
    std::uint32_t matter = 0;
    const size_t words = inner_.words();
    for (int h = 0; h < inner_.count; ++h) {
      const std::uint32_t bit = std::uint32_t{1} << inner_.game[static_cast<size_t>(h)];
      if ((unknown & bit) == 0) continue;
      std::uint64_t differ = 0;
      if (h < 3) {
        const unsigned shift = 1u << (2 * h);
        for (size_t w = 0; w < words; ++w) {
          const std::uint64_t zero = bits[w] & kDigitZero[h];
          differ |= (zero ^ ((bits[w] >> shift) & kDigitZero[h])) |
                    (zero ^ ((bits[w] >> (2 * shift)) & kDigitZero[h]));
        }
      } else {
        const size_t stride = size_t{1} << (2 * (h - 3));
        for (size_t w = 0; w < words; ++w) {
          if ((w / stride) % 4 != 0) continue;
          differ |= (bits[w] ^ bits[w + stride]) | (bits[w] ^ bits[w + 2 * stride]);
        }
      }
      if (differ != 0) matter |= bit;
    }
    return matter;
  }

  const Prepared& p_;
  Tally& tally_;
  const InnerGames& inner_;
  std::array<Values, 24> change_{};          // by InnerOutcome::change
  Values innerStart_{};                      // every inner game won by its first team
  Values outer_{};                           // the start and the outer games' gains
  std::array<int, kMaxGames> outerDigit_{};  // by position in Prepared::tiesOuter
  std::uint64_t outerFingerprint_ = 1;
  std::uint64_t outerWeight_ = 0;  // in WeightUnits
  std::uint32_t outerFirstWins_ = 0, outerSecondWins_ = 0, outerTies_ = 0;
};

}  // namespace scorvane::chances::detail
