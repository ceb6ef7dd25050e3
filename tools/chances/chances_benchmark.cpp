#include <benchmark/benchmark.h>

#include <random>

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

// Every one of the 2^18 outcomes of a fresh 18-game pool.
void BM_FreshPoolAllOutcomes(benchmark::State& state) {
  ChancesInput input = RandomPool(kMaxGames, 0);
  ChancesEngine engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.Compute(input, false));
  state.counters["outcomes"] = static_cast<double>(1u << kMaxGames);
}
BENCHMARK(BM_FreshPoolAllOutcomes)->Unit(benchmark::kMillisecond);

// With ties: 3^left outcomes of an 18-game pool with 18 - left games played.
void BM_WithTies(benchmark::State& state) {
  int left = static_cast<int>(state.range(0));
  ChancesInput input = RandomPool(kMaxGames, kMaxGames - left);
  ChancesEngine engine;
  for (auto _ : state) benchmark::DoNotOptimize(engine.Compute(input, true));
}
BENCHMARK(BM_WithTies)->DenseRange(6, 12, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scorvane::chances

BENCHMARK_MAIN();
