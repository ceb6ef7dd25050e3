#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "chances/chances.h"

namespace scorvane::chances {
namespace {

// A pool of 90 participants whose picks are valid (confidence values 1 to the number of games,
// each once, on random sides); `played` games are already decided, with points scored to match.
ChancesInput RandomPool(int games, int played) {
  std::mt19937 random(1990);
  ChancesInput input;
  input.participantCount = kMaxParticipants;
  input.gameCount = games - played;
  for (int p = 0; p < kMaxParticipants; ++p) {
    std::vector<int> confidence(static_cast<size_t>(games));
    for (int g = 0; g < games; ++g) confidence[static_cast<size_t>(g)] = g + 1;
    std::shuffle(confidence.begin(), confidence.end(), random);
    for (int g = 0; g < games; ++g) {
      bool rightSide = (random() & 1u) != 0;
      int value = confidence[static_cast<size_t>(g)];
      if (g < played) {
        input.pointsScored[static_cast<size_t>(p)] += rightSide ? value : 0;
      } else if (rightSide) {
        input.firstTeamGain[static_cast<size_t>(g - played)][static_cast<size_t>(p)] = value;
      } else {
        input.secondTeamGain[static_cast<size_t>(g - played)][static_cast<size_t>(p)] = value;
      }
    }
  }
  return input;
}

// Odds for every game without a result, none of them even.
std::vector<GameOdds> SomeOdds(int games, bool withTies) {
  std::vector<GameOdds> odds;
  for (int g = 0; g < games; ++g) {
    double first = 0.3 + 0.4 * (g % 5) / 4.0;
    double tie = withTies ? 0.05 : 0.0;
    odds.push_back({first * (1 - tie), (1 - first) * (1 - tie), tie});
  }
  return odds;
}

// Arguments: threads (0: every core this process may use), kernel (0 the best, 1 portable),
// odds (0 or 1).
ChancesOptions OptionsOf(const benchmark::State& state, int games, bool withTies, int from) {
  ChancesOptions options;
  options.withTies = withTies;
  options.jobs = static_cast<int>(state.range(from));
  options.kernel = state.range(from + 1) == 1 ? ChancesKernel::kPortable : ChancesKernel::kBest;
  if (state.range(from + 2) == 1) options.odds = SomeOdds(games, withTies);
  return options;
}

void Label(benchmark::State& state, const ChancesOptions& options) {
  state.SetLabel(std::to_string(options.jobs > 0 ? options.jobs : DefaultJobs()) + " threads, " +
                 (options.kernel == ChancesKernel::kPortable ? "portable" : "best") + " kernel" +
                 (options.odds.empty() ? "" : ", odds"));
}

// Every one of the 2^18 outcomes of a fresh 18-game pool.
void BM_FreshPoolAllOutcomes(benchmark::State& state) {
  ChancesInput input = RandomPool(kMaxGames, 0);
  ChancesOptions options = OptionsOf(state, kMaxGames, false, 0);
  ChancesEngine engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.Compute(input, options));
  state.counters["outcomes"] = static_cast<double>(1u << kMaxGames);
  Label(state, options);
}
BENCHMARK(BM_FreshPoolAllOutcomes)
    ->ArgNames({"jobs", "kernel", "odds"})
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// With ties: 3^left outcomes of an 18-game pool with 18 - left games played.
void BM_WithTies(benchmark::State& state) {
  int left = static_cast<int>(state.range(0));
  ChancesInput input = RandomPool(kMaxGames, kMaxGames - left);
  ChancesOptions options = OptionsOf(state, left, true, 1);
  ChancesEngine engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.Compute(input, options));
  Label(state, options);
}
BENCHMARK(BM_WithTies)
    ->ArgNames({"left", "jobs", "kernel", "odds"})
    ->Args({8, 0, 0, 0})
    ->Args({10, 0, 0, 0})
    ->Args({12, 0, 0, 0})
    ->Args({12, 1, 0, 0})
    ->Args({12, 0, 0, 1})
    ->Args({12, 1, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A fresh 18-game pool with ties: 3^18 outcomes, on every core (without and with odds) and on
// one.
BENCHMARK(BM_WithTies)
    ->Name("BM_FreshPoolWithTies")
    ->ArgNames({"left", "jobs", "kernel", "odds"})
    ->Args({18, 0, 0, 0})
    ->Args({18, 0, 0, 1})
    ->Args({18, 1, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace scorvane::chances

BENCHMARK_MAIN();
