#include "chances/chances.h"

#include <sched.h>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "base/refusal.h"
#include "chances/outcome_space.h"

namespace scorvane::chances {

using detail::DigitStep;
using detail::FirstBits;
using detail::GrayWalk;
using detail::InnerGames;
using detail::KernelLoops;
using detail::kLanes;
using detail::Prepared;
using detail::ResultOfDigit;
using detail::Tally;

namespace detail {

__extension__ typedef unsigned __int128 WideProduct;

std::uint64_t MultiplyModPrime(std::uint64_t a, std::uint64_t b) {
  WideProduct product = static_cast<WideProduct>(a) * b;
  std::uint64_t low = static_cast<std::uint64_t>(product) & kFingerprintPrime;
  std::uint64_t high = static_cast<std::uint64_t>(product >> 61);
  return AddModPrime(low, high);
}

int Prepared::tiesChunks() const {
  int chunks = 1;
  for (int game = 0; game < tiesChunkGames; ++game) chunks *= 3;
  return chunks;
}

std::vector<DigitStep> GrayWalk(int digits) {
  std::vector<DigitStep> steps;
  std::array<int, kMaxGames> digit{}, direction{};
  direction.fill(1);
  std::uint64_t values = 1;
  for (int d = 0; d < digits; ++d) values *= 3;
  for (std::uint64_t s = 1; s < values; ++s) {
    // The lowest digit that can move on in its direction moves; those below it turn round.
    int d = 0;
    while (digit[d] + direction[d] < 0 || digit[d] + direction[d] > 2) {
      direction[d] = -direction[d];
      ++d;
    }
    const int from = digit[d];
    digit[d] += direction[d];
    steps.push_back({static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(from),
                     static_cast<std::uint8_t>(digit[d])});
  }
  return steps;
}

void Tally::Reset(const Prepared& prepared, const std::array<int, kLanes>& fewest,
                  const std::array<int, kLanes>& most) {
  *this = Tally{};
  fewestAhead = fewest;
  mostAhead = most;
  if (prepared.withTies) {
    fingerprint.assign(static_cast<size_t>(prepared.n) * static_cast<size_t>(prepared.k) * 3, 0);
    firstCount.assign(fingerprint.size(), 0);
  }
}

void Tally::Add(const Tally& other) {
  for (size_t i = 0; i < static_cast<size_t>(kLanes); ++i) {
    for (size_t place = 0; place < 3; ++place) {
      alone[i][place] += other.alone[i][place];
      shared[i][place] += other.shared[i][place];
      aloneWeight[i][place] += other.aloneWeight[i][place];
      sharedWeight[i][place] += other.sharedWeight[i][place];
    }
    fewestAhead[i] = std::min(fewestAhead[i], other.fewestAhead[i]);
    mostAhead[i] = std::max(mostAhead[i], other.mostAhead[i]);
    seenFirstWins[i] |= other.seenFirstWins[i];
    seenSecondWins[i] |= other.seenSecondWins[i];
    seenTies[i] |= other.seenTies[i];
    innerMatters[i] |= other.innerMatters[i];
  }
  for (size_t slot = 0; slot < fingerprint.size(); ++slot) {
    fingerprint[slot] = AddModPrime(fingerprint[slot], other.fingerprint[slot]);
    firstCount[slot] += other.firstCount[slot];
  }
}

}  // namespace detail

namespace {

const char* const kNoMemory =
    "not enough memory to go through the outcomes; free some, or raise the limit on this "
    "process's memory";

// The bits of a 64-bit word whose index has bit j clear, for j = 0 to 5.
constexpr std::uint64_t kLowHalf[6] = {0x5555555555555555ull, 0x3333333333333333ull,
                                       0x0F0F0F0F0F0F0F0Full, 0x00FF00FF00FF00FFull,
                                       0x0000FFFF0000FFFFull, 0x00000000FFFFFFFFull};

// A 64-bit mixing function (the finalizer of splitmix64): distinct inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

std::uint64_t PowerModPrime(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1u) != 0) result = detail::MultiplyModPrime(result, base);
    base = detail::MultiplyModPrime(base, base);
  }
  return result;
}

std::uint64_t Power(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  for (int i = 0; i < exponent; ++i) result *= base;
  return result;
}

// The participants' points and gains, with the totals shifted so that the lowest starts at 1.
void PrepareTotals(const ChancesInput& input, Prepared& p) {
  p.lowest = kMaxPointsScored;
  p.highest = 0;
  for (int i = 0; i < p.n; ++i) {
    int most = input.pointsScored[static_cast<size_t>(i)];
    for (int g = 0; g < p.k; ++g) {
      most += std::max(input.firstTeamGain[g][static_cast<size_t>(i)],
                       input.secondTeamGain[g][static_cast<size_t>(i)]);
    }
    p.highest = std::max(p.highest, most);
    p.lowest = std::min(p.lowest, input.pointsScored[static_cast<size_t>(i)]);
  }
  p.inBytes = p.highest - p.lowest + 1 <= 255;
  for (int i = 0; i < p.n; ++i) {
    p.start[i] = input.pointsScored[static_cast<size_t>(i)] - p.lowest + 1;
    for (int g = 0; g < p.k; ++g) {
      p.firstGain[g][i] = input.firstTeamGain[g][static_cast<size_t>(i)];
      p.secondGain[g][i] = input.secondTeamGain[g][static_cast<size_t>(i)];
    }
  }
}

// Each game's odds of its three results; without odds, 50/50.
void PrepareOdds(const ChancesOptions& options, Prepared& p) {
  for (int g = 0; g < p.k; ++g) {
    const GameOdds odds = p.weighted ? options.odds[static_cast<size_t>(g)] : GameOdds{};
    p.odds[g] = p.withTies
                    ? std::array<double, 3>{odds.firstTeamWins, odds.secondTeamWins, odds.tie}
                    : std::array<double, 3>{odds.firstTeamWins, 1 - odds.firstTeamWins, 0};
  }
}

// Without ties: up to 64 chunks, each of at least 1024 outcomes; with odds, the weights of the
// inner games' outcomes in two tables, the low games' and the high games'.
void PrepareTwoWayChunks(Prepared& p) {
  p.twoWayInnerGames = p.k - std::clamp(p.k - 10, 0, 6);
  if (!p.weighted) return;
  p.twoWayLowGames = p.twoWayInnerGames / 2;
  p.twoWayLowMask = (std::uint32_t{1} << p.twoWayLowGames) - 1;
  auto table = [&](int from, int games) {
    std::vector<double> weights(size_t{1} << games);
    for (size_t bits = 0; bits < weights.size(); ++bits) {
      double w = 1;
      for (int b = 0; b < games; ++b) w *= p.odds[from + b][(bits >> b) & 1u];
      weights[bits] = w;
    }
    return weights;
  };
  p.twoWayLowWeight = table(0, p.twoWayLowGames);
  p.twoWayHighWeight = table(p.twoWayLowGames, p.twoWayInnerGames - p.twoWayLowGames);
}

// With ties: the games with the most at stake first, the order of the search for the best
// places; the blocks' inner games are the last six of them, and of the outer games the first few
// make up to 243 chunks.
void PrepareTiesOrder(Prepared& p) {
  std::iota(p.order.begin(), p.order.begin() + p.k, 0);
  auto stake = [&](int g) {
    int sum = 0;
    for (int i = 0; i < p.n; ++i) sum += std::max(p.firstGain[g][i], p.secondGain[g][i]);
    return sum;
  };
  std::stable_sort(p.order.begin(), p.order.begin() + p.k,
                   [&](int a, int b) { return stake(a) > stake(b); });
  const int inner = std::min(p.k, 6);
  p.tiesOuter.assign(p.order.begin(), p.order.begin() + (p.k - inner));
  p.tiesChunkGames = std::clamp(static_cast<int>(p.tiesOuter.size()) - 2, 0, 5);
  p.tiesOuterSteps = GrayWalk(static_cast<int>(p.tiesOuter.size()) - p.tiesChunkGames);
  p.tiesInner.count = inner;
  std::copy(p.order.begin() + (p.k - inner), p.order.begin() + p.k, p.tiesInner.game.begin());
}

// What the blocks' inner games give each participant in each slot, and what the slots' bits
// are read with: their probabilities, the slots of each digit, the fingerprint's factors.
void PrepareInnerSlots(Prepared& p) {
  InnerGames& inner = p.tiesInner;
  if (!p.withTies) return;
  inner.outcomes = static_cast<int>(Power(3, inner.count));
  const auto slots = static_cast<size_t>(inner.groups()) * detail::kSlots;
  std::vector<int> given(static_cast<size_t>(p.n) * slots, 0);
  std::vector<std::uint64_t> weight(p.weighted ? slots : 0);  // per slot, in WeightUnits
  // Slot s > 0 is rest + d * 3^h, h its highest digit that is not 0: what it gives anyone is
  // what slot `rest` gives them, where game h is won by its first team, with result d of game h
  // in place of that.
  struct Slot {
    size_t rest = 0;
    int game = 0;
    int result = 0;
  };
  std::vector<Slot> built(static_cast<size_t>(inner.outcomes));
  for (size_t s = 0; s < built.size(); ++s) {
    double probability = 1;
    size_t power = 1;
    for (size_t h = 0, rest = s; h < static_cast<size_t>(inner.count); ++h, rest /= 3) {
      const int digit = static_cast<int>(rest % 3);
      const int g = inner.game[h];
      const int result = ResultOfDigit(digit);
      inner.withDigit[h][static_cast<size_t>(digit)][s / 64] |= std::uint64_t{1} << (s % 64);
      probability *= p.odds[g][result];
      if (digit == 0) continue;
      power = Power(3, static_cast<int>(h));
      built[s].game = g;
      built[s].result = result;
    }
    built[s].rest = s % power;
    if (p.weighted) weight[s] = detail::WeightUnits(probability);
  }
  for (size_t i = 0; i < static_cast<size_t>(p.n); ++i) {
    int* row = given.data() + i * slots;
    for (int h = 0; h < inner.count; ++h)
      row[0] += p.firstGain[inner.game[static_cast<size_t>(h)]][i];
    for (size_t s = 1; s < built.size(); ++s) {
      const Slot& slot = built[s];
      const int instead = slot.result == 1 ? p.secondGain[slot.game][i] : 0;
      row[s] = row[slot.rest] - p.firstGain[slot.game][i] + instead;
    }
  }
  for (size_t i = 0; i < static_cast<size_t>(p.n); ++i) {
    const auto first = given.begin() + static_cast<std::ptrdiff_t>(i * slots);
    const auto [least, most] = std::minmax_element(first, first + inner.outcomes);
    inner.least[i] = *least;
    inner.most[i] = *most;
  }
  if (p.inBytes) {
    inner.bytes.assign(given.begin(), given.end());
  } else {
    inner.words16.assign(given.begin(), given.end());
  }
  inner.weightByByte.assign(p.weighted ? slots / 8 * 256 : 0, 0);
  for (size_t byte = 0; byte < inner.weightByByte.size() / 256; ++byte) {
    std::uint64_t* sums = inner.weightByByte.data() + byte * 256;
    for (size_t bits = 1; bits < 256; ++bits) {
      const auto lowest = static_cast<size_t>(std::countr_zero(bits));
      sums[bits] = sums[bits & (bits - 1)] + weight[8 * byte + lowest];
    }
  }
  for (size_t f = 0; f < inner.bitsFactor.size(); ++f) {
    inner.bitsFactor[f] = Mix(0xB17500000000ull + f) % (detail::kFingerprintPrime - 1) + 1;
  }
}

// A factor of each result of each game, and its inverse, for the fingerprints that tell with
// ties whether a game's result matters.
void PrepareFingerprints(Prepared& p) {
  for (int g = 0; g < p.k; ++g) {
    for (int result = 0; result < 3; ++result) {
      std::uint64_t factor = 0;
      for (std::uint64_t seed = static_cast<std::uint64_t>(g * 3 + result) << 32; factor == 0;
           ++seed) {
        factor = Mix(seed) % detail::kFingerprintPrime;
      }
      p.factor[g][result] = factor;
      p.inverseFactor[g][result] = PowerModPrime(factor, detail::kFingerprintPrime - 2);
    }
  }
}

// Refuses what the outcomes cannot be counted from, before anything is prepared: an input that
// CheckChancesInput does not pass, and odds that are not chances of every game.
void RefuseWhatCannotBeCounted(const ChancesInput& input, const ChancesOptions& options) {
  const InputProblem problem = CheckChancesInput(input);
  if (!problem.what.empty()) {
    std::string where;
    if (problem.participant >= 0) where += "participant " + std::to_string(problem.participant + 1);
    if (problem.game >= 0) {
      where += std::string(where.empty() ? "" : ", ") + "game without a result " +
               std::to_string(problem.game + 1);
    }
    throw Refusal("the outcomes cannot be counted: " + where + (where.empty() ? "" : ": ") +
                  problem.what);
  }
  if (options.odds.empty()) return;
  if (static_cast<int>(options.odds.size()) != input.gameCount) {
    throw Refusal("odds for " + std::to_string(options.odds.size()) + " games, not the " +
                  std::to_string(input.gameCount) + " without a result");
  }
  for (size_t g = 0; g < options.odds.size(); ++g) {
    const GameOdds& odds = options.odds[g];
    for (double chance : {odds.firstTeamWins, odds.secondTeamWins, odds.tie}) {
      // Written so that NaN fails too.
      if (!(chance >= 0 && chance <= 1)) {
        throw Refusal("the odds of game without a result " + std::to_string(g + 1) +
                      " are not chances from 0 to 1");
      }
    }
  }
}

Prepared Prepare(const ChancesInput& input, const ChancesOptions& options) {
  RefuseWhatCannotBeCounted(input, options);
  Prepared p;
  p.n = input.participantCount;
  p.k = input.gameCount;
  p.withTies = options.withTies;
  p.weighted = !options.odds.empty();
  PrepareTotals(input, p);
  PrepareOdds(options, p);
  PrepareTwoWayChunks(p);
  PrepareTiesOrder(p);
  PrepareFingerprints(p);
  PrepareInnerSlots(p);
  return p;
}

// Each participant's place in two outcomes likely to be their best and their worst: all their
// picks right, and all wrong. These give the searches good bounds to start from.
void PlacesToStartFrom(const Prepared& p, std::array<int, kLanes>& fewest,
                       std::array<int, kLanes>& most) {
  fewest.fill(p.n);
  most.fill(0);
  std::array<int, kLanes> totals;
  std::vector<int> above;  // by total less the lowest: how many have more
  for (int i = 0; i < p.n; ++i) {
    for (bool right : {true, false}) {
      totals = p.start;
      for (int g = 0; g < p.k; ++g) {
        bool picksFirst = p.firstGain[g][i] > 0 || p.secondGain[g][i] == 0;
        const auto& gain = picksFirst == right ? p.firstGain[g] : p.secondGain[g];
        for (int lane = 0; lane < kLanes; ++lane) totals[lane] += gain[lane];
      }
      const auto [low, high] = std::minmax_element(totals.begin(), totals.begin() + p.n);
      const int lowest = *low;
      above.assign(static_cast<size_t>(*high - lowest + 1), 0);
      for (int j = 0; j < p.n; ++j) ++above[static_cast<size_t>(totals[j] - lowest)];
      int more = 0;
      for (size_t v = above.size(); v-- > 0;) {
        const int here = above[v];
        above[v] = more;
        more += here;
      }
      for (int j = 0; j < p.n; ++j) {
        const int ahead = above[static_cast<size_t>(totals[j] - lowest)];
        fewest[j] = std::min(fewest[j], ahead);
        most[j] = std::max(most[j], ahead);
      }
    }
  }
}

// Reports the share of the work done, one call at a time.
class ProgressReport {
 public:
  ProgressReport(const std::function<void(double)>& report, double total)
      : report_(report), total_(total) {}
  void Done(double work) {
    if (!report_) return;
    std::lock_guard<std::mutex> hold(mutex_);
    done_ += work;
    report_(std::min(1.0, done_ / total_));
  }

 private:
  const std::function<void(double)>& report_;
  double total_;
  double done_ = 0;
  std::mutex mutex_;
};

// Runs chunks 0 to chunks - 1 on up to `jobs` threads (this one among them), each thread adding
// into a tally of its own that starts from `seed`; returns them all added up. Every count is a
// whole number and every merge a sum, a minimum, a maximum or a union, so the result does not
// depend on which thread ran which chunk, nor on how many ran.
//
// Each thread's tally is made here, just before the thread is started: when there is no memory
// for it, or the thread cannot be started, the threads running and this one share the chunks; so
// memory stays within what is there whatever `jobs` is. Only when there is no room even for this
// thread's tally is the work refused. (Made by the threads themselves, each would first have the
// allocator set up an area of its own, which costs more than a run of 2^18 outcomes gains.)
template <typename RunChunk>
Tally RunChunks(int chunks, int jobs, const Tally& seed, RunChunk run, ProgressReport& progress,
                double workPerChunk) {
  const int threads = std::max(1, std::min(jobs, chunks));
  std::vector<std::unique_ptr<Tally>> tallies;
  std::vector<std::thread> started;
  try {
    tallies.reserve(static_cast<size_t>(threads));
    started.reserve(static_cast<size_t>(threads));
    tallies.push_back(std::make_unique<Tally>(seed));
  } catch (const std::bad_alloc&) {
    throw Refusal(kNoMemory);
  }
  std::atomic<int> next{0};
  auto work = [&next, &run, &progress, chunks, workPerChunk](Tally* tally) {
    for (int chunk; (chunk = next.fetch_add(1)) < chunks;) {
      run(chunk, *tally);
      progress.Done(workPerChunk);
    }
  };
  while (tallies.size() < static_cast<size_t>(threads)) {
    try {
      tallies.push_back(std::make_unique<Tally>(seed));
    } catch (const std::bad_alloc&) {
      break;
    }
    try {
      started.emplace_back(work, tallies.back().get());
    } catch (const std::system_error&) {
      tallies.pop_back();
      break;
    } catch (const std::bad_alloc&) {
      tallies.pop_back();
      break;
    }
  }
  work(tallies.front().get());
  for (std::thread& thread : started) thread.join();
  for (size_t t = 1; t < tallies.size(); ++t) tallies[0]->Add(*tallies[t]);
  return std::move(*tallies[0]);
}

// The walk with ties tells the best places among the first three exactly; a participant it never
// placed there has at least three ahead in every outcome, and their best place comes from a
// search of its own.
void SearchBestPlacesBelowThird(const Prepared& p, int jobs, Tally& withTies,
                                ProgressReport& progress) {
  for (int i = 0; i < p.n; ++i) {
    const auto row = static_cast<size_t>(i);
    for (int place = 2; place >= 0; --place) {
      const auto at = static_cast<size_t>(place);
      if (withTies.alone[row][at] + withTies.shared[row][at] > 0) {
        withTies.fewestAhead[row] = std::min(withTies.fewestAhead[row], place);
      }
    }
  }
  std::vector<int> searched;
  for (int i = 0; i < p.n; ++i) {
    if (withTies.fewestAhead[i] > 3) searched.push_back(i);
  }
  if (searched.empty()) return;
  Tally seed;
  seed.fewestAhead = withTies.fewestAhead;
  // Below some 3^14 outcomes a search takes less than starting threads for it.
  const int searchJobs = p.k >= 14 ? jobs : 1;
  Tally found = RunChunks(
      static_cast<int>(searched.size()), searchJobs, seed,
      [&](int chunk, Tally& tally) {
        const int i = searched[static_cast<size_t>(chunk)];
        tally.fewestAhead[i] = detail::FewestAheadWithTies(p, i, tally.fewestAhead[i], 3);
      },
      progress, 0);
  withTies.fewestAhead = found.fewestAhead;
}

KernelLoops LoopsFor(ChancesKernel kernel) {
#if defined(__x86_64__)
  if (kernel != ChancesKernel::kPortable && KernelAvailable(ChancesKernel::kAvx2)) {
    return detail::Avx2Loops();
  }
#endif
  if (kernel == ChancesKernel::kAvx2) {
    throw Refusal("the AVX2 kernel does not run on this machine");
  }
  return detail::PortableLoops();
}

// Whether participant i's result in this outcome depends on game g, from its bits.
bool MattersTwoWay(FirstBits& bits, int i, int g) {
  const std::uint64_t* words = bits.Of(i);
  const size_t count = bits.wordsPerParticipant;
  if (g < 6) {
    int shift = 1 << g;
    for (size_t w = 0; w < count; ++w) {
      if (((words[w] ^ (words[w] >> shift)) & kLowHalf[g]) != 0) return true;
    }
    return false;
  }
  size_t stride = size_t{1} << (g - 6);
  for (size_t w = 0; w < count; ++w) {
    if ((w & stride) == 0 && words[w] != words[w | stride]) return true;
  }
  return false;
}

bool InnerGame(const Prepared& p, int g) {
  const auto& games = p.tiesInner.game;
  return std::find(games.begin(), games.begin() + p.tiesInner.count, g) !=
         games.begin() + p.tiesInner.count;
}

bool MattersWithTies(const Prepared& p, const Tally& tally, int i, int g) {
  size_t slot = (static_cast<size_t>(i) * static_cast<size_t>(p.k) + static_cast<size_t>(g)) * 3;
  std::uint64_t without[3];
  for (size_t result = 0; result < 3; ++result) {
    without[result] =
        detail::MultiplyModPrime(tally.fingerprint[slot + result], p.inverseFactor[g][result]);
  }
  return !(without[0] == without[1] && without[0] == without[2] &&
           tally.firstCount[slot] == tally.firstCount[slot + 1] &&
           tally.firstCount[slot] == tally.firstCount[slot + 2]);
}

// Room for the first-place bits of every outcome without ties, kept from run to run of the
// engine; with ties they are not needed (the fingerprints tell what matters).
void ResetFirstBits(const Prepared& p, FirstBits& firstBits) {
  firstBits.wordsPerParticipant = p.k <= 6 ? 1 : (size_t{1} << (p.k - 6));
  firstBits.words.assign(p.withTies ? 0 : static_cast<size_t>(p.n) * firstBits.wordsPerParticipant,
                         0);
  if (p.withTies) firstBits.words.shrink_to_fit();
}

// The counts of the searches as each participant's chances: `counted` is the search that visited
// every outcome (with ties, the tree), `twoWay` the one without ties, which gives the worst places.
ChancesResult ResultOf(const Prepared& p, const Tally& twoWay, const Tally& counted,
                       FirstBits& firstBits, std::uint64_t outcomes) {
  ChancesResult result;
  result.withTies = p.withTies;
  result.weighted = p.weighted;
  result.outcomes = outcomes;
  result.participants.resize(static_cast<size_t>(p.n));
  for (int i = 0; i < p.n; ++i) {
    const auto row = static_cast<size_t>(i);
    ParticipantChances& chances = result.participants[row];
    chances.alone = counted.alone[row];
    chances.shared = counted.shared[row];
    for (size_t place = 0; place < 3; ++place) {
      if (p.weighted) {
        chances.aloneChance[place] =
            static_cast<double>(counted.aloneWeight[row][place]) / detail::kWeightUnit;
        chances.sharedChance[place] =
            static_cast<double>(counted.sharedWeight[row][place]) / detail::kWeightUnit;
      } else {
        chances.aloneChance[place] =
            static_cast<double>(chances.alone[place]) / static_cast<double>(outcomes);
        chances.sharedChance[place] =
            static_cast<double>(chances.shared[place]) / static_cast<double>(outcomes);
      }
    }
    chances.bestPlace = std::min(twoWay.fewestAhead[i], counted.fewestAhead[i]) + 1;
    chances.worstPlace = twoWay.mostAhead[i] + 1;
    if (chances.eliminated()) continue;
    for (int g = 0; g < p.k; ++g) {
      std::uint32_t bit = 1u << g;
      bool first = (counted.seenFirstWins[i] & bit) != 0;
      bool second = (counted.seenSecondWins[i] & bit) != 0;
      bool tie = (counted.seenTies[i] & bit) != 0;
      if (first + second + tie == 1) {
        chances.needs[static_cast<size_t>(g)] = first    ? Needed::kFirstTeamWins
                                                : second ? Needed::kSecondTeamWins
                                                         : Needed::kTie;
      }
      chances.matters[static_cast<size_t>(g)] = !p.withTies ? MattersTwoWay(firstBits, i, g)
                                                : InnerGame(p, g)
                                                    ? (counted.innerMatters[i] & bit) != 0
                                                    : MattersWithTies(p, counted, i, g);
    }
  }
  return result;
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

namespace {

// Asked of the processor only when a kernel is chosen. (The compiler's __builtin_cpu_supports
// would link in the static libgcc's reading of every feature at the program's start: a score of
// cpuid instructions, each trapped by a virtual machine, paid by every subcommand.)
bool ProcessorRunsAvx2() {
#if defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (__get_cpuid(1, &a, &b, &c, &d) == 0) return false;
  if ((c & bit_POPCNT) == 0 || (c & bit_AVX) == 0 || (c & bit_OSXSAVE) == 0) return false;
  // The system must keep the vector registers whole across switches (XCR0: SSE and AVX state).
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6) != 6) return false;
  return __get_cpuid_count(7, 0, &a, &b, &c, &d) != 0 && (b & bit_AVX2) != 0;
#else
  return false;
#endif
}

}  // namespace

bool KernelAvailable(ChancesKernel kernel) {
  static const bool avx2 = ProcessorRunsAvx2();
  return kernel != ChancesKernel::kAvx2 || avx2;
}

int DefaultJobs() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
  return std::max(1, CPU_COUNT(&cores));
}

struct ChancesEngine::State {
  FirstBits firstBits;
};

ChancesEngine::ChancesEngine() : state_(std::make_unique<State>()) {}
ChancesEngine::~ChancesEngine() = default;

ChancesResult ChancesEngine::Compute(const ChancesInput& input, bool withTies) {
  ChancesOptions options;
  options.withTies = withTies;
  return Compute(input, options);
}

ChancesResult ChancesEngine::Compute(const ChancesInput& input, const ChancesOptions& options) {
  try {
    return ComputeWithin(input, options);
  } catch (const std::bad_alloc&) {
    throw Refusal(kNoMemory);
  }
}

ChancesResult ChancesEngine::ComputeWithin(const ChancesInput& input,
                                           const ChancesOptions& options) {
  const Prepared p = Prepare(input, options);
  const KernelLoops loops = LoopsFor(options.kernel);
  // More threads than the cores this process may use would only hold more counts in memory.
  const int jobs = options.jobs > 0 ? std::min(options.jobs, DefaultJobs()) : DefaultJobs();

  const std::uint64_t twoWayOutcomes = Power(2, p.k);
  const std::uint64_t outcomes = p.withTies ? Power(3, p.k) : twoWayOutcomes;
  ProgressReport progress(options.progress, static_cast<double>(twoWayOutcomes) +
                                                (p.withTies ? static_cast<double>(outcomes) : 0.0));

  std::array<int, kLanes> fewest, most;
  PlacesToStartFrom(p, fewest, most);
  Tally seed;
  seed.Reset(p, fewest, most);
  FirstBits& firstBits = state_->firstBits;
  ResetFirstBits(p, firstBits);

  // Without ties every outcome is visited; with ties the same pass gives the worst places and a
  // first bound on the best ones.
  Tally twoWay = RunChunks(
      p.twoWayChunks(), jobs, seed,
      [&](int chunk, Tally& tally) { loops.twoWayChunk(p, chunk, tally, firstBits); }, progress,
      static_cast<double>(Power(2, p.twoWayInnerGames)));
  Tally withTies;
  if (p.withTies) {
    seed.Reset(p, twoWay.fewestAhead, twoWay.mostAhead);
    withTies = RunChunks(
        p.tiesChunks(), jobs, seed,
        [&](int chunk, Tally& tally) { loops.tiesChunk(p, chunk, tally); }, progress,
        static_cast<double>(Power(3, p.k - p.tiesChunkGames)));
    SearchBestPlacesBelowThird(p, jobs, withTies, progress);
  }
  return ResultOf(p, twoWay, p.withTies ? withTies : twoWay, firstBits, outcomes);
}

ChancesResult ComputeChances(const ChancesInput& input, const ChancesOptions& options) {
  ChancesEngine engine;
  return engine.Compute(input, options);
}

ChancesResult ComputeChances(const ChancesInput& input, bool withTies) {
  ChancesEngine engine;
  return engine.Compute(input, withTies);
}

}  // namespace scorvane::chances
