// The export of the largest week (90 participants, 36 teams, 6 games left, who can still win
// included) and of a season of 18 such weeks, each from the pool's files in memory to the bytes
// of every exported file.
#include <benchmark/benchmark.h>

#include "export/export_files.h"
#include "support/pool_builder.h"
#include "support/stored_games.h"

namespace scorvane::exporting {
namespace {

constexpr int kWeeks = 18;

// The largest pool with 12 of its 18 games stored by the module's own store.
MemoryFileSystem LargestWeekWithSixGamesLeft() {
  scorvane::testing::PoolBuilder pool;
  pool.name = "WEEK1";
  pool.teams = 36;
  pool.participants = 90;
  MemoryFileSystem files;
  pool.WriteTo(files);
  testing::StoreGames(files, pool.name, testing::TwelveOfEighteenGames());
  return files;
}

void BM_ExportWeek(benchmark::State& state) {
  MemoryFileSystem files = LargestWeekWithSixGamesLeft();
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<Week> week = LoadWeek(files, "WEEK1");
    for (const ExportFile& file : WeekExport(*week, SheetStyle::kComma)) bytes = file.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ExportWeek)->Unit(benchmark::kMillisecond);

// The page and files with ties (every game left may end level): of a fresh week of the largest
// pool, 3^18 outcomes, and of one with 12 games left, 3^12.
void BM_ExportWeekWithTies(benchmark::State& state) {
  const int played = static_cast<int>(state.range(0));
  scorvane::testing::PoolBuilder pool;
  pool.name = "WEEK1";
  pool.teams = 36;
  pool.participants = 90;
  MemoryFileSystem files;
  pool.WriteTo(files);
  std::vector<testing::GameResult> games;
  for (int game = 1; game <= played; ++game) games.push_back({2 * game - game % 2});
  if (!games.empty()) testing::StoreGames(files, pool.name, games);
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<Week> week = LoadWeek(files, "WEEK1", {.withTies = true});
    for (const ExportFile& file : WeekExport(*week, SheetStyle::kComma)) bytes = file.bytes.size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ExportWeekWithTies)->ArgName("played")->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_ExportSeasonOf18Weeks(benchmark::State& state) {
  MemoryFileSystem files = LargestWeekWithSixGamesLeft();
  for (int w = 2; w <= kWeeks; ++w) {
    for (const char* ending : {".CUR", ".DAT", ".RES", ".STA"}) {
      files.Put("WEEK" + std::to_string(w) + ending, files.Get(std::string("WEEK1") + ending));
    }
  }
  for (auto _ : state) {
    std::vector<std::unique_ptr<Week>> weeks;
    std::vector<const Week*> inOrder;
    for (int w = 1; w <= kWeeks; ++w) {
      weeks.push_back(LoadWeek(files, "WEEK" + std::to_string(w)));
      inOrder.push_back(weeks.back().get());
    }
    std::vector<ExportFile> exported = SeasonExport(BuildSeason(inOrder, 2), SheetStyle::kComma);
    benchmark::DoNotOptimize(exported.front().bytes.data());
  }
}
BENCHMARK(BM_ExportSeasonOf18Weeks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scorvane::exporting

BENCHMARK_MAIN();
