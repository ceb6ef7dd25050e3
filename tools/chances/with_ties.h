#pragma once

// The outcomes with ties, one chunk at a time, over a slot kernel.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "chances/outcome_space.h"

namespace scorvane::chances::detail {

// A participant's bits over the slots of a block, 64 to a word, with zero words after them so
// that a bit string can be read shifted by up to two thirds of a block.
using SlotBits = std::array<std::uint64_t, kInnerWords + 8>;

// Visits the outcomes of one chunk in blocks. The outer games walk from block to block one digit
// at a time; inside each block the inner games take every result, an outcome to each slot of the
// vectors (Prepared::tiesInner), so that a vector holds one participant's totals in 32 outcomes
// at once and no step depends on the one before.
//
// Per block: first those who can be among the first three anywhere in it (the others have three
// ahead of them throughout); then per vector of outcomes the three highest totals and how many
// hold each, which tell the totals at first, second and third place and whether one participant
// holds the place alone; then per participant which outcomes put them at each place. What a
// participant's first places tell is gathered from their bits over the block: whether an inner
// game matters to them (told exactly, since in a block every other game is fixed) and, for the
// outer games, the block's fingerprint. The best places found here are those among the first
// three; better places further down come from a search of their own.
template <typename Slots>
class TiesChunk {
 public:
  using Lane = typename Slots::Lane;
  using Vector = typename Slots::Vector;

  TiesChunk(const Prepared& prepared, Tally& tally)
      : p_(prepared),
        tally_(tally),
        inner_(prepared.tiesInner),
        table_(InnerTotals(prepared, Lane{})),
        groups_(inner_.groups()) {
    alignas(32) std::array<Lane, kSlots> last{};
    const int lastSlots = inner_.outcomes - kSlots * (groups_ - 1);
    for (int s = 0; s < lastSlots; ++s) last[static_cast<size_t>(s)] = static_cast<Lane>(~Lane{0});
    lastValid_ = Slots::Load(last.data());
    allValid_ = Slots::Equal(Slots::Zero(), Slots::Zero());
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
  static const std::uint8_t* InnerTotals(const Prepared& p, std::uint8_t) {
    return p.tiesInner.bytes.data();
  }
  static const std::uint16_t* InnerTotals(const Prepared& p, std::uint16_t) {
    return p.tiesInner.words16.data();
  }

  // The outer games' digits and what follows from them: the chunk's games as its number says,
  // the walked ones all 0.
  void StartChunk(int chunk) {
    outer_ = p_.start;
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
        for (int i = 0; i < kLanes; ++i) outer_[static_cast<size_t>(i)] += gain[i];
      }
    }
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
      const int sign = digit == step.from ? -1 : 1;
      for (int i = 0; i < kLanes; ++i) outer_[static_cast<size_t>(i)] += sign * gain[i];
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
    ChooseCandidates();
    FindPlaces();
    for (int c = 0; c < candidates_; ++c) CountCandidate(c);
  }

  // Those who can be among the first three somewhere in the block: not those whose most is below
  // the third highest of everyone's least, as three are ahead of them in every outcome.
  void ChooseCandidates() {
    std::array<int, 3> highestLeast{};  // with repeats, the highest first
    for (size_t i = 0; i < static_cast<size_t>(p_.n); ++i) {
      int least = outer_[i] + inner_.least[i];
      for (int& held : highestLeast) {
        if (least > held) std::swap(least, held);
      }
    }
    const int third = highestLeast[2];
    const size_t slots = static_cast<size_t>(groups_) * kSlots;
    candidates_ = 0;
    for (size_t i = 0; i < static_cast<size_t>(p_.n); ++i) {
      if (outer_[i] + inner_.most[i] < third) continue;
      const auto c = static_cast<size_t>(candidates_++);
      candidate_[c] = static_cast<std::uint8_t>(i);
      candidateOuter_[c] = Slots::Broadcast(static_cast<Lane>(outer_[i]));
      candidateInner_[c] = table_ + i * slots;
    }
  }

  Vector Total(int c, int group) const {
    const auto at = static_cast<size_t>(c);
    return Slots::Add(candidateOuter_[at],
                      Slots::Load(candidateInner_[at] + static_cast<size_t>(group) * kSlots));
  }

  // Per vector of outcomes, the total at each of the first three places (0 where no one is
  // placed there) and whether one participant holds it alone: from the three highest totals and
  // how many hold each.
  void FindPlaces() {
    const Vector zero = Slots::Zero();
    const Vector one = Slots::Broadcast(1);
    const Vector two = Slots::Broadcast(2);
    for (int g = 0; g < groups_; ++g) {
      // The three highest totals, each once (0 for none), the highest first.
      Vector highest = zero, second = zero, third = zero;
      for (int c = 0; c < candidates_; ++c) {
        const Vector total = Total(c, g);
        const Vector below =
            Slots::AndNot(Slots::Equal(highest, total), Slots::Min(highest, total));
        highest = Slots::Max(highest, total);
        const Vector further =
            Slots::AndNot(Slots::Equal(second, below), Slots::Min(second, below));
        second = Slots::Max(second, below);
        third = Slots::Max(third, further);
      }
      Vector onHighest = zero, onSecond = zero, onThird = zero;
      for (int c = 0; c < candidates_; ++c) {
        const Vector total = Total(c, g);
        onHighest = Slots::CountIn(onHighest, Slots::Equal(total, highest));
        onSecond = Slots::CountIn(onSecond, Slots::Equal(total, second));
        onThird = Slots::CountIn(onThird, Slots::Equal(total, third));
      }
      const Vector valid = g + 1 == groups_ ? lastValid_ : allValid_;
      const Vector firstAlone = Slots::Equal(onHighest, one);
      const Vector secondAlone = Slots::Equal(onSecond, one);
      const Vector twoFirst = Slots::Equal(onHighest, two);
      const Vector oneEach = Slots::And(firstAlone, secondAlone);
      auto& place = place_[static_cast<size_t>(g)];
      auto& alone = alone_[static_cast<size_t>(g)];
      place[0] = Slots::And(highest, valid);
      alone[0] = firstAlone;
      // Second place: the second highest total, behind one participant.
      place[1] = Slots::And(second, Slots::And(firstAlone, valid));
      alone[1] = secondAlone;
      // Third: the second highest behind two, or the third behind one and one.
      place[2] =
          Slots::And(Slots::Or(Slots::And(second, twoFirst), Slots::And(third, oneEach)), valid);
      alone[2] = Slots::Or(Slots::And(twoFirst, secondAlone),
                           Slots::And(oneEach, Slots::Equal(onThird, one)));
      for (size_t r = 0; r < 3; ++r) aloneBits_[static_cast<size_t>(g)][r] = Slots::Bits(alone[r]);
    }
  }

  // Counts the places of one candidate over the block, and what their first places tell.
  void CountCandidate(int c) {
    const Vector zero = Slots::Zero();
    Vector atPlace[3] = {zero, zero, zero};
    Vector alonePlace[3] = {zero, zero, zero};
    std::array<std::uint64_t, 3> aloneWeight{}, sharedWeight{};
    SlotBits firstBits{};
    bool everFirst = false;
    for (int g = 0; g < groups_; ++g) {
      const Vector total = Total(c, g);
      const auto& place = place_[static_cast<size_t>(g)];
      const auto& alone = alone_[static_cast<size_t>(g)];
      const Vector at[3] = {Slots::Equal(total, place[0]), Slots::Equal(total, place[1]),
                            Slots::Equal(total, place[2])};
      // Most candidates are at none of the first three places in most outcomes.
      if (Slots::None(Slots::Or(at[0], Slots::Or(at[1], at[2])))) continue;
      for (size_t r = 0; r < 3; ++r) {
        atPlace[r] = Slots::CountIn(atPlace[r], at[r]);
        alonePlace[r] = Slots::CountIn(alonePlace[r], Slots::And(at[r], alone[r]));
      }
      const std::uint64_t first = Slots::Bits(at[0]);
      firstBits[static_cast<size_t>(g / 2)] |= first << (32 * (g % 2));
      everFirst = everFirst || first != 0;
      if (p_.weighted) {
        for (size_t r = 0; r < 3; ++r) {
          const std::uint32_t all = Slots::Bits(at[r]);
          if (all == 0) continue;
          const std::uint32_t one = all & aloneBits_[static_cast<size_t>(g)][r];
          aloneWeight[r] += InnerWeight(g, one);
          sharedWeight[r] += InnerWeight(g, all ^ one);
        }
      }
    }
    const size_t row = candidate_[static_cast<size_t>(c)];
    for (size_t r = 0; r < 3; ++r) {
      const auto all = static_cast<std::uint64_t>(Slots::Sum(atPlace[r]));
      const auto one = static_cast<std::uint64_t>(Slots::Sum(alonePlace[r]));
      tally_.alone[row][r] += one;
      tally_.shared[row][r] += all - one;
      if (p_.weighted) {
        tally_.aloneWeight[row][r] += WeightOfBlock(aloneWeight[r]);
        tally_.sharedWeight[row][r] += WeightOfBlock(sharedWeight[r]);
      }
    }
    if (everFirst) CountFirsts(row, firstBits);
  }

  // The summed probabilities of the inner games' results in the group's outcomes `bits`, a byte
  // of them at a time (a loop over the bits would mostly end at a mispredicted branch).
  std::uint64_t InnerWeight(int group, std::uint32_t bits) const {
    const std::uint64_t* byByte = inner_.weightByByte.data() + static_cast<size_t>(group) * 4 * 256;
    return byByte[bits & 0xFFu] + byByte[256 + ((bits >> 8) & 0xFFu)] +
           byByte[512 + ((bits >> 16) & 0xFFu)] + byByte[768 + (bits >> 24)];
  }
  // Inner weights summed over a block, times the outer games' probability.
  std::uint64_t WeightOfBlock(std::uint64_t innerSum) const {
    return static_cast<std::uint64_t>((static_cast<WideUnits>(outerWeight_) * innerSum) >>
                                      kWeightBits);
  }

  // Adds what a participant's first places in the block (their bits) tell to the tally.
  void CountFirsts(size_t row, const SlotBits& bits) {
    const size_t words = inner_.words();
    std::uint32_t firsts = 0;
    for (size_t w = 0; w < words; ++w) firsts += static_cast<std::uint32_t>(std::popcount(bits[w]));
    tally_.innerMatters[row] |= InnerGamesThatMatter(bits, ~tally_.innerMatters[row]);
    SeeInnerResults(row, bits);
    tally_.seenFirstWins[row] |= outerFirstWins_;
    tally_.seenSecondWins[row] |= outerSecondWins_;
    tally_.seenTies[row] |= outerTies_;
    const std::uint64_t fingerprint = MultiplyModPrime(outerFingerprint_, BitsFingerprint(bits));
    const size_t base = row * static_cast<size_t>(p_.k) * 3;
    for (size_t o = 0; o < p_.tiesOuter.size(); ++o) {
      const size_t slot = base + static_cast<size_t>(p_.tiesOuter[o]) * 3 +
                          static_cast<size_t>(ResultOfDigit(outerDigit_[o]));
      tally_.fingerprint[slot] = AddModPrime(tally_.fingerprint[slot], fingerprint);
      tally_.firstCount[slot] += firsts;
    }
  }

  // The results of the inner games found in the outcomes `bits`, into the participant's seen
  // results; a game whose three results are all seen already is passed over.
  void SeeInnerResults(size_t row, const SlotBits& bits) {
    std::uint32_t* seen[3] = {&tally_.seenFirstWins[row], &tally_.seenSecondWins[row],
                              &tally_.seenTies[row]};
    const size_t words = inner_.words();
    for (int h = 0; h < inner_.count; ++h) {
      const std::uint32_t bit = std::uint32_t{1} << inner_.game[static_cast<size_t>(h)];
      if ((*seen[0] & *seen[1] & *seen[2] & bit) != 0) continue;
      for (int digit = 0; digit < 3; ++digit) {
        const auto& withDigit =
            inner_.withDigit[static_cast<size_t>(h)][static_cast<size_t>(digit)];
        std::uint64_t any = 0;
        for (size_t w = 0; w < words; ++w) any |= bits[w] & withDigit[w];
        if (any != 0) *seen[ResultOfDigit(digit)] |= bit;
      }
    }
  }

  // Of the inner games in `unknown` (bits by game), those whose result changes whether the
  // participant finishes first somewhere in the block: where two outcomes differing in that game
  // alone differ in their bits. Digit h of slot s is (s / 3^h) % 3, so the outcome that differs
  // from s in digit h alone, by one or two steps, is 3^h or twice that further on.
  std::uint32_t InnerGamesThatMatter(const SlotBits& bits, std::uint32_t unknown) const {
    std::uint32_t matter = 0;
    const size_t words = inner_.words();
    size_t stride = 1;
    for (int h = 0; h < inner_.count; ++h, stride *= 3) {
      const std::uint32_t bit = std::uint32_t{1} << inner_.game[static_cast<size_t>(h)];
      if ((unknown & bit) == 0) continue;
      const auto& digitZero = inner_.withDigit[static_cast<size_t>(h)][0];
      std::uint64_t differ = 0;
      for (size_t w = 0; w < words; ++w) {
        differ |=
            ((bits[w] ^ Shifted(bits, w, stride)) | (bits[w] ^ Shifted(bits, w, 2 * stride))) &
            digitZero[w];
      }
      if (differ != 0) matter |= bit;
    }
    return matter;
  }
  // Word w of the bit string read from bit `by` on.
  static std::uint64_t Shifted(const SlotBits& bits, size_t w, size_t by) {
    const size_t from = w + by / 64;
    const unsigned shift = by % 64;
    const std::uint64_t low = bits[from] >> shift;
    return shift == 0 ? low : low | (bits[from + 1] << (64 - shift));
  }

  // A fingerprint of the bit string: its 32-bit halves times random factors, modulo the prime.
  // Different strings give the same one with a chance of 1 in 2^61.
  std::uint64_t BitsFingerprint(const SlotBits& bits) const {
    WideUnits sum = 0;
    for (size_t w = 0; w < inner_.words(); ++w) {
      sum += static_cast<WideUnits>(bits[w] & 0xFFFFFFFFu) * inner_.bitsFactor[2 * w];
      sum += static_cast<WideUnits>(bits[w] >> 32) * inner_.bitsFactor[2 * w + 1];
    }
    return ReduceModPrime(sum);
  }

  const Prepared& p_;
  Tally& tally_;
  const InnerGames& inner_;
  const Lane* table_;
  const int groups_;
  Vector lastValid_, allValid_;  // the slots of the last vector, of any other, that are outcomes
  std::array<int, kLanes> outer_{};          // lane values with the outer games' gains
  std::array<int, kMaxGames> outerDigit_{};  // by position in Prepared::tiesOuter
  std::uint64_t outerFingerprint_ = 1;
  std::uint64_t outerWeight_ = 0;  // in WeightUnits
  std::uint32_t outerFirstWins_ = 0, outerSecondWins_ = 0, outerTies_ = 0;
  // The block's candidates: who, their outer total in every slot, and their inner totals.
  int candidates_ = 0;
  std::array<std::uint8_t, kLanes> candidate_{};
  Vector candidateOuter_[kLanes] = {};
  std::array<const Lane*, kLanes> candidateInner_{};
  // Per vector of the block, the total at each of the first three places and where one
  // participant holds it alone.
  Vector place_[kInnerGroups][3] = {}, alone_[kInnerGroups][3] = {};
  std::array<std::array<std::uint32_t, 3>, kInnerGroups> aloneBits_{};  // alone_ as bits
};

}  // namespace scorvane::chances::detail
