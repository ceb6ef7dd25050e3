#pragma once

// What the outcome loops share: the analysis prepared once per run, and the counts each thread
// adds up. The loops themselves (two_way.h, with_ties.h) are templates over a lane kernel
// (portable_lanes.h, avx2_lanes.h), instantiated once per kernel in kernel_*.cpp.

#include <array>
#include <cstdint>
#include <vector>

#include "chances/chances.h"

namespace scorvane::chances::detail {

// Participants padded to a multiple of the widest vector (32 bytes); padding lanes hold 0 and
// never change.
inline constexpr int kLanes = 96;

// A game's results: 0 its first team wins, 1 its second, 2 a tie (the index of Prepared::odds
// and ::factor).
inline constexpr int kTieResult = 2;
// The result of a digit of the walk with ties (0 first team wins, 1 tie, 2 second team wins).
inline constexpr int ResultOfDigit(int digit) { return digit == 0 ? 0 : digit == 1 ? 2 : 1; }

// One step of a walk over base-3 digits in which every step moves one digit up or down by one
// (a reflected Gray code): digit `digit` goes from `from` to `to`.
struct DigitStep {
  std::uint8_t digit = 0, from = 0, to = 0;
};
// The steps that take `digits` digits from all 0 through every one of their 3^digits values.
std::vector<DigitStep> GrayWalk(int digits);

// With ties, the outcomes of a block's inner games (up to six) go one to a slot: slot s gives
// inner game h the digit (s / 3^h) % 3. A vector holds 32 slots; a block's 3^count outcomes take
// groups() vectors, the slots after the last outcome unused.
inline constexpr int kSlots = 32;
inline constexpr int kInnerOutcomes = 729;  // 3^6
inline constexpr int kInnerGroups = (kInnerOutcomes + kSlots - 1) / kSlots;
inline constexpr size_t kInnerWords = (kInnerOutcomes + 63) / 64;
struct InnerGames {
  int count = 0;
  std::array<int, 6> game{};  // digit h is game game[h]
  int outcomes = 1;           // 3^count
  int groups() const { return (outcomes + kSlots - 1) / kSlots; }
  size_t words() const { return static_cast<size_t>(outcomes + 63) / 64; }
  // Per participant, groups() * kSlots lanes: what the inner games give them in each slot (0 in
  // the unused ones); in bytes where totals fit them (Prepared::inBytes), else in 16 bits.
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint16_t> words16;
  // Per participant, the least and the most the inner games give them.
  std::array<int, kLanes> least{}, most{};
  // With odds, per vector of slots, per byte b of its slots and per value v of that byte: the
  // summed probability of the results of slots 8b + j for the bits j set in v, in WeightUnits
  // (index (group * 4 + b) * 256 + v).
  std::vector<std::uint64_t> weightByByte;
  // Per digit h and value d, the slots (words() bits) whose digit h is d.
  std::array<std::array<std::array<std::uint64_t, kInnerWords>, 3>, 6> withDigit{};
  // Random factors of the fingerprint of a participant's bits over a block, one per 32 bits.
  std::array<std::uint64_t, 2 * kInnerWords> bitsFactor{};
};

// A total in a lane is total - lowest + 1, so that every participant's is at least 1 and the
// padding's 0 stays below them all.
struct Prepared {
  int n = 0;  // participants
  int k = 0;  // games without a result
  bool withTies = false;
  bool weighted = false;
  int lowest = 0;   // the lowest points scored so far
  int highest = 0;  // the highest total anyone can reach
  // Whether every lane value fits a byte; otherwise lanes are 16 bits wide.
  bool inBytes = false;
  std::array<int, kLanes> start{};  // lane values before any game without a result
  std::array<std::array<int, kLanes>, kMaxGames> firstGain{};
  std::array<std::array<int, kLanes>, kMaxGames> secondGain{};
  // Per game: the odds of the first team winning, the second, a tie.
  std::array<std::array<double, 3>, kMaxGames> odds{};

  // Without ties the games 0 to twoWayInnerGames - 1 run inside each chunk; chunk c fixes the
  // others: game twoWayInnerGames + b goes to its second team when bit b of c is set.
  int twoWayInnerGames = 0;
  int twoWayChunks() const { return 1 << (k - twoWayInnerGames); }
  // With odds, the probability of the inner games' results: that of the low games (bits 0 to
  // twoWayLowGames - 1 of the inner bits) times that of the others.
  int twoWayLowGames = 0;
  std::uint32_t twoWayLowMask = 0;
  std::vector<double> twoWayLowWeight, twoWayHighWeight;

  // With ties, the games in order of what is at stake in them, the most first: the order in which
  // the search for the best places takes them.
  std::array<int, kMaxGames> order{};

  // With ties the outcomes are visited in blocks: the inner games (tiesInner.game, up to six)
  // take every result inside every block, and each block fixes the others.
  // Chunk c fixes the outer games tiesOuter[0] to tiesOuter[tiesChunkGames - 1] (the digits of c
  // in base 3, the first game's lowest); a chunk's blocks walk the rest in the order of
  // tiesOuterSteps. A game's digit counts 0 first team wins, 1 tie, 2 second team wins, so that
  // every step moves one digit by one.
  InnerGames tiesInner;
  std::vector<int> tiesOuter;
  int tiesChunkGames = 0;
  std::vector<DigitStep> tiesOuterSteps;
  int tiesChunks() const;
  // Per game and result: a random factor of the fingerprint of an outcome (below), and its
  // inverse.
  std::array<std::array<std::uint64_t, 3>, kMaxGames> factor{};
  std::array<std::array<std::uint64_t, 3>, kMaxGames> inverseFactor{};
};

// Probabilities are summed as whole multiples of 2^-63, so that sums are exact and do not depend
// on the order in which threads add them.
inline constexpr double kWeightUnit = 9223372036854775808.0;  // 2^63
inline constexpr int kWeightBits = 63;
inline std::uint64_t WeightUnits(double probability) {
  return static_cast<std::uint64_t>(probability * kWeightUnit);
}
// The product of two weights in WeightUnits is (a * b) >> kWeightBits, in 128 bits.
__extension__ typedef unsigned __int128 WideUnits;

// Fingerprints of sets of outcomes, for telling whether a game matters: an outcome's fingerprint
// is the product of its games' factors modulo the prime 2^61 - 1, and a set's the sum of its
// outcomes'. Two different sets give different sums except with a chance of about 18 in 2^61.
inline constexpr std::uint64_t kFingerprintPrime = (std::uint64_t{1} << 61) - 1;
std::uint64_t MultiplyModPrime(std::uint64_t a, std::uint64_t b);
inline std::uint64_t AddModPrime(std::uint64_t a, std::uint64_t b) {
  std::uint64_t sum = a + b;
  return sum >= kFingerprintPrime ? sum - kFingerprintPrime : sum;
}
// x modulo the prime, for x below 2^122.
inline std::uint64_t ReduceModPrime(WideUnits x) {
  const auto once = static_cast<WideUnits>(static_cast<std::uint64_t>(x) & kFingerprintPrime) +
                    (x >> 61);  // below 2^62
  const std::uint64_t twice = (static_cast<std::uint64_t>(once) & kFingerprintPrime) +
                              static_cast<std::uint64_t>(once >> 61);
  return twice >= kFingerprintPrime ? twice - kFingerprintPrime : twice;
}

// What one thread has seen of the outcomes it ran.
struct Tally {
  std::array<std::array<std::uint64_t, 3>, kLanes> alone{};
  std::array<std::array<std::uint64_t, 3>, kLanes> shared{};
  std::array<std::array<std::uint64_t, 3>, kLanes> aloneWeight{};  // in WeightUnits
  std::array<std::array<std::uint64_t, 3>, kLanes> sharedWeight{};
  // The fewest and the most participants ahead seen so far.
  std::array<int, kLanes> fewestAhead{};
  std::array<int, kLanes> mostAhead{};
  // Per participant and game, over the outcomes in which they finish first: which results were
  // seen.
  std::array<std::uint32_t, kLanes> seenFirstWins{}, seenSecondWins{}, seenTies{};
  // With ties, per participant, outer game and result (index (i * k + g) * 3 + result): the
  // number and the summed fingerprints of the outcomes with that result in which they finish
  // first. Divided by the game's factor for the result, equal sums for the three results mean the
  // game does not matter to them.
  std::vector<std::uint64_t> fingerprint;
  std::vector<std::uint64_t> firstCount;
  // With ties, per participant, the inner games found to matter to them: those told within one
  // block, where every other game is fixed.
  std::array<std::uint32_t, kLanes> innerMatters{};

  void Reset(const Prepared& prepared, const std::array<int, kLanes>& fewest,
             const std::array<int, kLanes>& most);
  void Add(const Tally& other);
};

// Without ties, per participant one bit per outcome (its game bits as the index), set where the
// participant finishes first, for telling whether a game matters (with ties the fingerprints
// tell, and there are none). Chunks own whole words, so threads never share one.
struct FirstBits {
  size_t wordsPerParticipant = 0;
  std::vector<std::uint64_t> words;
  std::uint64_t* Of(int participant) {
    return words.data() + static_cast<size_t>(participant) * wordsPerParticipant;
  }
};

// The fewest participants ahead of `participant` in any outcome with ties, when fewer than
// `bound`; else `bound`. The search stops once it finds `floor`, known to be the least possible.
int FewestAheadWithTies(const Prepared& prepared, int participant, int bound, int floor);

// The loops of one kernel.
struct KernelLoops {
  void (*twoWayChunk)(const Prepared&, int chunk, Tally&, FirstBits&);
  void (*tiesChunk)(const Prepared&, int chunk, Tally&);
};
KernelLoops PortableLoops();
#if defined(__x86_64__)
KernelLoops Avx2Loops();
#endif

}  // namespace scorvane::chances::detail
