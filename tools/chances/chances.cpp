#include "chances/chances.h"

#include <algorithm>
#include <bit>
#include <numeric>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace scorvane::chances {

namespace {

// Participants padded to a multiple of the vector width; the padding lanes copy participant 0,
// so that they never change a minimum or a maximum.
constexpr int kLanes = 96;
using Lanes = std::array<std::int16_t, kLanes>;

// A 64-bit mixing function (the finalizer of splitmix64): distinct inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

void Add(Lanes& totals, const Lanes& gain) {
  for (int i = 0; i < kLanes; ++i) totals[i] = static_cast<std::int16_t>(totals[i] + gain[i]);
}

void Subtract(Lanes& totals, const Lanes& gain) {
  for (int i = 0; i < kLanes; ++i) totals[i] = static_cast<std::int16_t>(totals[i] - gain[i]);
}

// The bits of a 64-bit word whose index has bit j clear, for j = 0 to 5.
constexpr std::uint64_t kLowHalf[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                       0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                       0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// For every participant i < n: the participants ahead in this outcome,
// n - atOrBelow[total - shift]; the fewest and the most so far are updated. The participants with
// fewer than 3 ahead go into `top`; returns how many.
using UpdateExtremesFunction = int (*)(const std::int16_t* totals, const std::uint8_t* atOrBelow,
                                       int shift, int n, int* fewest, int* most, std::uint8_t* top);

int UpdateExtremesPlain(const std::int16_t* totals, const std::uint8_t* atOrBelow, int shift, int n,
                        int* __restrict fewest, int* __restrict most, std::uint8_t* top) {
  int topCount = 0;
  for (int i = 0; i < n; ++i) {
    int ahead = n - atOrBelow[totals[i] - shift];
    fewest[i] = std::min(fewest[i], ahead);
    most[i] = std::max(most[i], ahead);
    if (ahead < 3) top[topCount++] = static_cast<std::uint8_t>(i);
  }
  return topCount;
}

#if defined(__x86_64__)
// The same, eight participants at a time; atOrBelow must have 3 readable bytes past its last
// total.
__attribute__((target("avx2"))) int UpdateExtremesAvx2(const std::int16_t* totals,
                                                       const std::uint8_t* atOrBelow, int shift,
                                                       int n, int* fewest, int* most,
                                                       std::uint8_t* top) {
  const __m256i participants = _mm256_set1_epi32(n);
  const __m256i shiftBy = _mm256_set1_epi32(shift);
  const __m256i three = _mm256_set1_epi32(3);
  const __m256i lowByte = _mm256_set1_epi32(0xFF);
  int topCount = 0;
  for (int i = 0; i < n; i += 8) {
    __m256i index = _mm256_sub_epi32(
        _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(totals + i))),
        shiftBy);
    __m256i atOrBelowTotal = _mm256_and_si256(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(atOrBelow), index, 1), lowByte);
    __m256i ahead = _mm256_sub_epi32(participants, atOrBelowTotal);
    __m256i* fewestAt = reinterpret_cast<__m256i*>(fewest + i);
    __m256i* mostAt = reinterpret_cast<__m256i*>(most + i);
    _mm256_storeu_si256(fewestAt, _mm256_min_epi32(_mm256_loadu_si256(fewestAt), ahead));
    _mm256_storeu_si256(mostAt, _mm256_max_epi32(_mm256_loadu_si256(mostAt), ahead));
    auto bits = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(three, ahead))));
    while (bits != 0) {
      int lane = i + std::countr_zero(bits);
      if (lane < n) top[topCount++] = static_cast<std::uint8_t>(lane);
      bits &= bits - 1;
    }
  }
  return topCount;
}
#endif

UpdateExtremesFunction ChooseUpdateExtremes() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return UpdateExtremesAvx2;
#endif
  return UpdateExtremesPlain;
}

}  // namespace

InputProblem CheckChancesInput(const ChancesInput& input) {
  if (input.participantCount < 1 || input.participantCount > kMaxParticipants) {
    return {-1, -1, std::to_string(input.participantCount) + " participants"};
  }
  if (input.gameCount < 0 || input.gameCount > kMaxGames) {
    return {-1, -1, std::to_string(input.gameCount) + " games without a result"};
  }
  for (int p = 0; p < input.participantCount; ++p) {
    int points = input.pointsScored[p];
    if (points < 0 || points > kMaxPointsScored) {
      return {p, -1, std::to_string(points) + " points scored"};
    }
    for (int g = 0; g < input.gameCount; ++g) {
      int first = input.firstTeamGain[g][p];
      int second = input.secondTeamGain[g][p];
      if (first < 0 || second < 0 || first > kMaxGain || second > kMaxGain) {
        return {p, g, "a confidence value outside 0 to " + std::to_string(kMaxGain)};
      }
      if (first > 0 && second > 0) return {p, g, "a pick on both teams"};
    }
  }
  return {};
}

struct ChancesEngine::State {
  int n = 0;  // participants
  int k = 0;  // games without a result
  std::uint32_t allGames = 0;

  Lanes totals{};
  std::array<Lanes, kMaxGames> firstGain{};
  std::array<Lanes, kMaxGames> secondGain{};
  std::array<Lanes, kMaxGames> flip{};  // second-team gain less first-team gain

  // Totals lie in [lowest, highest]; value v has index v - lowest + 1, so index 0 stands below.
  int lowest = 0;
  int highest = 0;
  std::vector<std::uint8_t> histogram;
  size_t histogramCopy = 0;
  std::vector<std::uint8_t> atOrBelow;  // per index: participants with this total or less
  std::int16_t rankedHigh = 0;          // the highest total of the outcome last ranked
  UpdateExtremesFunction updateExtremes = ChooseUpdateExtremes();

  // Per participant: the fewest and the most participants ahead seen so far.
  std::array<int, kLanes> fewestAhead{};
  std::array<int, kLanes> mostAhead{};
  std::array<std::array<std::uint64_t, 3>, kLanes> alone{};
  std::array<std::array<std::uint64_t, 3>, kLanes> shared{};
  // Per participant and game, over the outcomes in which they finish first: which results were
  // seen.
  std::array<std::uint32_t, kLanes> seenFirstWins{}, seenSecondWins{}, seenTies{};

  // Without ties: per participant, one bit per outcome (its game bits as index), set where the
  // participant finishes first.
  size_t wordsPerParticipant = 0;
  std::vector<std::uint64_t> firstBits;

  // With ties: the outcome's index in base 3 is the sum of digit(g) * 3^g (0 first team wins,
  // 1 second, 2 tie). Per participant, game and result: the count and a fingerprint (sum of
  // mixed indices with that game's digit cleared) of the outcomes in which they finish first.
  // Equal fingerprints for the three results mean the game does not matter to them.
  std::array<std::uint64_t, kMaxGames> power3{};
  std::vector<std::uint64_t> fingerprint;
  std::vector<std::uint64_t> fingerprintCount;
  std::array<int, kMaxGames> order{};               // the games in the order the tree takes them
  std::array<Lanes, kMaxGames + 1> maxRemaining{};  // per depth: gains still to be had
  std::array<std::array<std::uint8_t, kLanes>, kMaxGames + 1> relevant{};

  int Index(int total) const { return total - lowest + 1; }

  void Prepare(const ChancesInput& input) {
    n = input.participantCount;
    k = input.gameCount;
    allGames = k == 0 ? 0u : static_cast<std::uint32_t>((1ull << k) - 1);
    for (int g = 0; g < k; ++g) {
      for (int lane = 0; lane < kLanes; ++lane) {
        size_t p = static_cast<size_t>(lane < n ? lane : 0);
        firstGain[g][lane] = static_cast<std::int16_t>(input.firstTeamGain[g][p]);
        secondGain[g][lane] = static_cast<std::int16_t>(input.secondTeamGain[g][p]);
        flip[g][lane] = static_cast<std::int16_t>(secondGain[g][lane] - firstGain[g][lane]);
      }
    }
    highest = 0;
    lowest = kMaxPointsScored;
    for (int p = 0; p < n; ++p) {
      int most = input.pointsScored[static_cast<size_t>(p)];
      for (int g = 0; g < k; ++g) most += std::max(firstGain[g][p], secondGain[g][p]);
      highest = std::max(highest, most);
      lowest = std::min(lowest, input.pointsScored[static_cast<size_t>(p)]);
    }
    // Room for the running sums to run on to a multiple of 16; four copies of the histogram.
    histogramCopy = static_cast<size_t>(Index(highest) + 2 + 16);
    histogram.assign(4 * histogramCopy, 0);
    atOrBelow.assign(histogramCopy, 0);
  }

  void ResetCounts() {
    for (auto& counts : alone) counts = {};
    for (auto& counts : shared) counts = {};
    seenFirstWins = {};
    seenSecondWins = {};
    seenTies = {};
  }

  void StartTotals(const ChancesInput& input) {
    for (int lane = 0; lane < kLanes; ++lane) {
      totals[lane] =
          static_cast<std::int16_t>(input.pointsScored[static_cast<size_t>(lane < n ? lane : 0)]);
    }
  }

  // Fills atOrBelow from the lowest total of this outcome less one to its highest (and possibly
  // a little beyond). The loops work on local copies: byte stores could otherwise alias every
  // member.
  void Rank() {
    const std::int16_t* t = totals.data();
    const int participants = n;
    std::int16_t low, high;
    LowestAndHighest(t, low, high);
    const int shift = lowest - 1;  // total t counts at index t - shift
    // Consecutive participants count into different copies of the histogram, so that increments
    // of one value do not wait for each other.
    std::uint8_t* __restrict count = histogram.data();
    const size_t copy = histogramCopy;
    auto at = [shift](std::int16_t total) { return static_cast<size_t>(total - shift); };
    int i = 0;
    for (; i + 4 <= participants; i += 4) {
      ++count[at(t[i])];
      ++count[copy + at(t[i + 1])];
      ++count[2 * copy + at(t[i + 2])];
      ++count[3 * copy + at(t[i + 3])];
    }
    for (; i < participants; ++i) ++count[at(t[i])];
    std::uint8_t* __restrict cumulative = atOrBelow.data();
    cumulative[at(low) - 1] = 0;
    RunningSums(count + at(low), copy, cumulative + at(low), high - low + 1);
    rankedHigh = high;
  }

  static void LowestAndHighest(const std::int16_t* t, std::int16_t& low, std::int16_t& high) {
#if defined(__SSE2__)
    __m128i lows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
    __m128i highs = lows;
    for (int i = 8; i < kLanes; i += 8) {
      __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
      lows = _mm_min_epi16(lows, x);
      highs = _mm_max_epi16(highs, x);
    }
    lows = _mm_min_epi16(lows, _mm_srli_si128(lows, 8));
    highs = _mm_max_epi16(highs, _mm_srli_si128(highs, 8));
    lows = _mm_min_epi16(lows, _mm_srli_si128(lows, 4));
    highs = _mm_max_epi16(highs, _mm_srli_si128(highs, 4));
    lows = _mm_min_epi16(lows, _mm_srli_si128(lows, 2));
    highs = _mm_max_epi16(highs, _mm_srli_si128(highs, 2));
    low = static_cast<std::int16_t>(_mm_extract_epi16(lows, 0));
    high = static_cast<std::int16_t>(_mm_extract_epi16(highs, 0));
#else
    low = high = t[0];
    for (int i = 0; i < kLanes; ++i) {
      low = std::min(low, t[i]);
      high = std::max(high, t[i]);
    }
#endif
  }

  // cumulative[v] = the counts of 0 to v, summed over the four copies, for v < length (and some
  // more, up to a multiple of 16); the counts read are set back to 0.
  static void RunningSums(std::uint8_t* __restrict count, size_t copy,
                          std::uint8_t* __restrict cumulative, int length) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    __m128i carry = zero;
    for (int v = 0; v < length; v += 16) {
      __m128i x = zero;
      for (size_t c = 0; c < 4; ++c) {
        __m128i* at = reinterpret_cast<__m128i*>(count + c * copy + static_cast<size_t>(v));
        x = _mm_add_epi8(x, _mm_loadu_si128(at));
        _mm_storeu_si128(at, zero);
      }
      x = _mm_add_epi8(x, _mm_slli_si128(x, 1));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 2));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
      x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
      x = _mm_add_epi8(x, carry);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cumulative + v), x);
      // The last byte, in every byte: the carry into the next sixteen.
      __m128i last = _mm_srli_si128(x, 15);
      last = _mm_unpacklo_epi8(last, last);
      last = _mm_unpacklo_epi16(last, last);
      carry = _mm_shuffle_epi32(last, 0);
    }
#else
    std::uint8_t run = 0;
    for (int v = 0; v < length; ++v) {
      for (size_t c = 0; c < 4; ++c) {
        run = static_cast<std::uint8_t>(run + count[c * copy + static_cast<size_t>(v)]);
        count[c * copy + static_cast<size_t>(v)] = 0;
      }
      cumulative[v] = run;
    }
#endif
  }

  // Participants ahead of a total of this outcome, and level with it (itself included).
  int AheadOf(int total) const { return n - atOrBelow[static_cast<size_t>(Index(total))]; }
  int LevelWith(int total) const {
    return atOrBelow[static_cast<size_t>(Index(total))] -
           atOrBelow[static_cast<size_t>(Index(total) - 1)];
  }

  // Counts the place of participant i, which has `ahead` participants ahead (fewer than 3); true
  // when it is first.
  bool CountPlace(int i, int ahead) {
    bool isAlone = LevelWith(totals[i]) == 1;
    ++(isAlone ? alone : shared)[static_cast<size_t>(i)][static_cast<size_t>(ahead)];
    return ahead == 0;
  }

  void EvaluateTwoWay(std::uint32_t secondWon) {
    Rank();
    std::array<std::uint8_t, kLanes> top;
    int topCount = updateExtremes(totals.data(), atOrBelow.data(), lowest - 1, n,
                                  fewestAhead.data(), mostAhead.data(), top.data());
    for (int r = 0; r < topCount; ++r) {
      int i = top[static_cast<size_t>(r)];
      if (CountPlace(i, AheadOf(totals[i]))) FirstTwoWay(i, secondWon);
    }
  }

  void FirstTwoWay(int i, std::uint32_t secondWon) {
    seenSecondWins[i] |= secondWon;
    seenFirstWins[i] |= ~secondWon & allGames;
    firstBits[static_cast<size_t>(i) * wordsPerParticipant + (secondWon >> 6)] |=
        1ull << (secondWon & 63u);
  }

  void RunTwoWay(const ChancesInput& input) {
    fewestAhead.fill(n);
    mostAhead.fill(0);
    ResetCounts();
    wordsPerParticipant = k <= 6 ? 1 : (size_t{1} << (k - 6));
    firstBits.assign(static_cast<size_t>(n) * wordsPerParticipant, 0);
    StartTotals(input);
    for (int g = 0; g < k; ++g) Add(totals, firstGain[g]);
#if defined(__x86_64__)
    if (FitsInBytes() && __builtin_cpu_supports("avx2")) {
      RunTwoWayInBytes();
      return;
    }
#endif
    std::uint32_t secondWon = 0;
    EvaluateTwoWay(secondWon);
    std::uint32_t steps = 1u << k;
    for (std::uint32_t step = 1; step < steps; ++step) {
      int g = std::countr_zero(step);
      std::uint32_t bit = 1u << g;
      if ((secondWon & bit) != 0) {
        Subtract(totals, flip[static_cast<size_t>(g)]);
      } else {
        Add(totals, flip[static_cast<size_t>(g)]);
      }
      secondWon ^= bit;
      EvaluateTwoWay(secondWon);
    }
  }

  // Whether every total, less the lowest, fits a byte, and every flip a signed byte: true of
  // every pool of up to 18 games whose confidence values are 1 to the number of games.
  bool FitsInBytes() const {
    if (highest - lowest > 255) return false;
    for (int g = 0; g < k; ++g) {
      for (int lane = 0; lane < kLanes; ++lane) {
        if (flip[g][lane] < -127 || flip[g][lane] > 127) return false;
      }
    }
    return true;
  }

#if defined(__x86_64__)
  // The outcomes without ties, 32 participants to a vector of bytes, each total held as
  // total - lowest - 128 so that signed byte comparisons order them. The participants ahead of
  // each are counted by comparing every participant's total with all of them at once, which
  // needs neither a histogram nor a lookup.
  __attribute__((target("avx2"))) void RunTwoWayInBytes() {
    constexpr int kVectors = kLanes / 32;
    alignas(32) std::array<std::int8_t, kLanes> shifted;
    alignas(32) std::array<std::array<std::int8_t, kLanes>, kMaxGames> flipBytes;
    for (int lane = 0; lane < kLanes; ++lane) {
      shifted[lane] = static_cast<std::int8_t>(totals[lane] - lowest - 128);
      for (int g = 0; g < k; ++g) flipBytes[g][lane] = static_cast<std::int8_t>(flip[g][lane]);
    }
    __m256i total[kVectors], fewest[kVectors], most[kVectors];
    std::uint32_t inPool[kVectors];  // the lanes of real participants
    for (int v = 0; v < kVectors; ++v) {
      total[v] = _mm256_load_si256(reinterpret_cast<const __m256i*>(shifted.data() + 32 * v));
      fewest[v] = _mm256_set1_epi8(static_cast<char>(n));
      most[v] = _mm256_setzero_si256();
      int real = std::clamp(n - 32 * v, 0, 32);
      inPool[v] = real == 32 ? ~0u : (1u << real) - 1;
    }
    const __m256i three = _mm256_set1_epi8(3);
    const int participants = n;
    std::uint32_t secondWon = 0;
    const std::uint32_t steps = 1u << k;
    for (std::uint32_t step = 0; step < steps; ++step) {
      if (step > 0) {
        int g = std::countr_zero(step);
        std::uint32_t bit = 1u << g;
        for (int v = 0; v < kVectors; ++v) {
          __m256i change =
              _mm256_load_si256(reinterpret_cast<const __m256i*>(flipBytes[g].data() + 32 * v));
          total[v] = (secondWon & bit) != 0 ? _mm256_sub_epi8(total[v], change)
                                            : _mm256_add_epi8(total[v], change);
        }
        secondWon ^= bit;
      }
      for (int v = 0; v < kVectors; ++v) {
        _mm256_store_si256(reinterpret_cast<__m256i*>(shifted.data() + 32 * v), total[v]);
      }
      __m256i ahead[kVectors];
      for (int v = 0; v < kVectors; ++v) ahead[v] = _mm256_setzero_si256();
      for (int q = 0; q < participants; ++q) {
        __m256i other = _mm256_set1_epi8(shifted[q]);
        for (int v = 0; v < kVectors; ++v) {
          ahead[v] = _mm256_sub_epi8(ahead[v], _mm256_cmpgt_epi8(other, total[v]));
        }
      }
      for (int v = 0; v < kVectors; ++v) {
        fewest[v] = _mm256_min_epu8(fewest[v], ahead[v]);
        most[v] = _mm256_max_epu8(most[v], ahead[v]);
        auto top =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(three, ahead[v]))) &
            inPool[v];
        while (top != 0) [[unlikely]] {
            int lane = std::countr_zero(top);
            top &= top - 1;
            int i = 32 * v + lane;
            __m256i mine = _mm256_set1_epi8(shifted[i]);
            int level = 0;
            for (int w = 0; w < kVectors; ++w) {
              level += std::popcount(static_cast<std::uint32_t>(
                                         _mm256_movemask_epi8(_mm256_cmpeq_epi8(mine, total[w]))) &
                                     inPool[w]);
            }
            alignas(32) std::array<std::uint8_t, 32> counts;
            _mm256_store_si256(reinterpret_cast<__m256i*>(counts.data()), ahead[v]);
            int before = counts[lane];
            ++(level == 1 ? alone : shared)[static_cast<size_t>(i)][static_cast<size_t>(before)];
            if (before == 0) FirstTwoWay(i, secondWon);
          }
      }
    }
    for (int v = 0; v < kVectors; ++v) {
      alignas(32) std::array<std::uint8_t, 32> low, high;
      _mm256_store_si256(reinterpret_cast<__m256i*>(low.data()), fewest[v]);
      _mm256_store_si256(reinterpret_cast<__m256i*>(high.data()), most[v]);
      for (int lane = 0; lane < 32; ++lane) {
        fewestAhead[32 * v + lane] = low[lane];
        mostAhead[32 * v + lane] = high[lane];
      }
    }
  }
#endif

  // Whether participant i's result in this outcome depends on game g, from its bits.
  bool MattersTwoWay(int i, int g) const {
    const std::uint64_t* bits = &firstBits[static_cast<size_t>(i) * wordsPerParticipant];
    if (g < 6) {
      int shift = 1 << g;
      for (size_t w = 0; w < wordsPerParticipant; ++w) {
        if (((bits[w] ^ (bits[w] >> shift)) & kLowHalf[g]) != 0) return true;
      }
      return false;
    }
    size_t stride = size_t{1} << (g - 6);
    for (size_t w = 0; w < wordsPerParticipant; ++w) {
      if ((w & stride) == 0 && bits[w] != bits[w | stride]) return true;
    }
    return false;
  }

  void FirstWithTies(int i, std::uint32_t firstWon, std::uint32_t secondWon, std::uint64_t code) {
    seenFirstWins[i] |= firstWon;
    seenSecondWins[i] |= secondWon;
    seenTies[i] |= ~(firstWon | secondWon) & allGames;
    size_t base = static_cast<size_t>(i) * static_cast<size_t>(k) * 3;
    for (int g = 0; g < k; ++g) {
      std::uint64_t digit = (secondWon >> g & 1u) != 0 ? 1 : (firstWon >> g & 1u) != 0 ? 0 : 2;
      size_t slot = base + static_cast<size_t>(g) * 3 + digit;
      fingerprint[slot] += Mix(code - digit * power3[static_cast<size_t>(g)]);
      ++fingerprintCount[slot];
    }
  }

  // The participants still in question at this node go on to the next depth when fewer than the
  // ones that matter to them are sure to stay ahead; false when none does.
  bool Prune(int depth, int count, int& kept) {
    Rank();
    const Lanes& remaining = maxRemaining[static_cast<size_t>(depth)];
    kept = 0;
    for (int r = 0; r < count; ++r) {
      int i = relevant[static_cast<size_t>(depth)][static_cast<size_t>(r)];
      int reach = totals[i] + remaining[i];
      int sureAhead = reach >= rankedHigh ? 0 : AheadOf(reach);
      if (sureAhead < std::max(3, fewestAhead[i])) {
        relevant[static_cast<size_t>(depth) + 1][static_cast<size_t>(kept++)] =
            static_cast<std::uint8_t>(i);
      }
    }
    return kept > 0;
  }

  void LeafWithTies(int count, std::uint32_t firstWon, std::uint32_t secondWon,
                    std::uint64_t code) {
    Rank();
    for (int r = 0; r < count; ++r) {
      int i = relevant[static_cast<size_t>(k)][static_cast<size_t>(r)];
      int ahead = AheadOf(totals[i]);
      fewestAhead[i] = std::min(fewestAhead[i], ahead);
      if (ahead < 3 && CountPlace(i, ahead)) FirstWithTies(i, firstWon, secondWon, code);
    }
  }

  void Tree(int depth, int count, std::uint32_t firstWon, std::uint32_t secondWon,
            std::uint64_t code) {
    if (depth == k) {
      LeafWithTies(count, firstWon, secondWon, code);
      return;
    }
    int kept = 0;
    if (!Prune(depth, count, kept)) return;
    size_t g = static_cast<size_t>(order[static_cast<size_t>(depth)]);
    std::uint32_t bit = 1u << g;
    Add(totals, firstGain[g]);
    Tree(depth + 1, kept, firstWon | bit, secondWon, code);
    Subtract(totals, firstGain[g]);
    Add(totals, secondGain[g]);
    Tree(depth + 1, kept, firstWon, secondWon | bit, code + power3[g]);
    Subtract(totals, secondGain[g]);
    Tree(depth + 1, kept, firstWon, secondWon, code + 2 * power3[g]);
  }

  void RunWithTies(const ChancesInput& input) {
    ResetCounts();
    for (int g = 0; g < k; ++g) power3[static_cast<size_t>(g)] = g == 0 ? 1 : 3 * power3[g - 1];
    fingerprint.assign(static_cast<size_t>(n) * static_cast<size_t>(k) * 3, 0);
    fingerprintCount.assign(fingerprint.size(), 0);
    // The games with the most at stake first, so that the gains still to be had shrink fastest.
    std::iota(order.begin(), order.begin() + k, 0);
    auto stake = [&](int g) {
      int sum = 0;
      for (int i = 0; i < n; ++i) sum += std::max(firstGain[g][i], secondGain[g][i]);
      return sum;
    };
    std::stable_sort(order.begin(), order.begin() + k,
                     [&](int a, int b) { return stake(a) > stake(b); });
    maxRemaining[static_cast<size_t>(k)] = {};
    for (int depth = k - 1; depth >= 0; --depth) {
      size_t g = static_cast<size_t>(order[static_cast<size_t>(depth)]);
      for (int lane = 0; lane < kLanes; ++lane) {
        maxRemaining[depth][lane] = static_cast<std::int16_t>(
            maxRemaining[depth + 1][lane] + std::max(firstGain[g][lane], secondGain[g][lane]));
      }
    }
    for (int i = 0; i < n; ++i) relevant[0][static_cast<size_t>(i)] = static_cast<std::uint8_t>(i);
    StartTotals(input);
    Tree(0, n, 0, 0, 0);
  }

  bool MattersWithTies(int i, int g) const {
    size_t slot = (static_cast<size_t>(i) * static_cast<size_t>(k) + static_cast<size_t>(g)) * 3;
    return !(fingerprint[slot] == fingerprint[slot + 1] &&
             fingerprint[slot] == fingerprint[slot + 2] &&
             fingerprintCount[slot] == fingerprintCount[slot + 1] &&
             fingerprintCount[slot] == fingerprintCount[slot + 2]);
  }

  ChancesResult Result(bool withTies) const {
    ChancesResult result;
    result.withTies = withTies;
    result.outcomes = 1;
    for (int g = 0; g < k; ++g) result.outcomes *= withTies ? 3 : 2;
    result.participants.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      ParticipantChances& chances = result.participants[static_cast<size_t>(i)];
      chances.alone = alone[static_cast<size_t>(i)];
      chances.shared = shared[static_cast<size_t>(i)];
      chances.bestPlace = fewestAhead[i] + 1;
      chances.worstPlace = mostAhead[i] + 1;
      if (chances.eliminated()) continue;
      for (int g = 0; g < k; ++g) {
        std::uint32_t bit = 1u << g;
        bool first = (seenFirstWins[i] & bit) != 0;
        bool second = (seenSecondWins[i] & bit) != 0;
        bool tie = (seenTies[i] & bit) != 0;
        if (first + second + tie == 1) {
          chances.needs[static_cast<size_t>(g)] = first    ? Needed::kFirstTeamWins
                                                  : second ? Needed::kSecondTeamWins
                                                           : Needed::kTie;
        }
        chances.matters[static_cast<size_t>(g)] =
            withTies ? MattersWithTies(i, g) : MattersTwoWay(i, g);
      }
    }
    return result;
  }
};

ChancesEngine::ChancesEngine() : state_(std::make_unique<State>()) {}
ChancesEngine::~ChancesEngine() = default;

ChancesResult ChancesEngine::Compute(const ChancesInput& input, bool withTies) {
  State& state = *state_;
  state.Prepare(input);
  // Without ties every outcome is visited; with ties the same pass gives the worst places and a
  // first bound on the best ones.
  state.RunTwoWay(input);
  if (withTies) state.RunWithTies(input);
  return state.Result(withTies);
}

ChancesResult ComputeChances(const ChancesInput& input, bool withTies) {
  ChancesEngine engine;
  return engine.Compute(input, withTies);
}

}  // namespace scorvane::chances
