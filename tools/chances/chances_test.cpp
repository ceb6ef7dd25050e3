#include "chances/chances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <thread>

#include "support/refusal_of.h"

namespace scorvane::chances {
namespace {

using Counts = std::array<std::uint64_t, 3>;

// A pool from the points scored so far and, per participant and game, the pick: +c for c points
// on the game's first team, -c on its second team, 0 for no pick.
ChancesInput Pool(const std::vector<int>& points, const std::vector<std::vector<int>>& picks) {
  ChancesInput input;
  input.participantCount = static_cast<int>(points.size());
  input.gameCount = picks.empty() ? 0 : static_cast<int>(picks[0].size());
  for (size_t p = 0; p < points.size(); ++p) {
    input.pointsScored[p] = points[p];
    for (size_t g = 0; g < picks[p].size(); ++g) {
      int pick = picks[p][g];
      input.firstTeamGain[g][p] = pick > 0 ? pick : 0;
      input.secondTeamGain[g][p] = pick < 0 ? -pick : 0;
    }
  }
  return input;
}

std::vector<Needed> NeedsOf(const ParticipantChances& chances, int games) {
  return std::vector<Needed>(chances.needs.begin(), chances.needs.begin() + games);
}
std::vector<bool> MattersOf(const ParticipantChances& chances, int games) {
  return std::vector<bool>(chances.matters.begin(), chances.matters.begin() + games);
}

constexpr Needed kNo = Needed::kNothing;
constexpr Needed kFirst = Needed::kFirstTeamWins;
constexpr Needed kSecond = Needed::kSecondTeamWins;
constexpr Needed kTie = Needed::kTie;

// A leads with 10; B (6) passes A only when game 1 goes to its second team and game 2 to its
// first, and then only draws level; C (2) can reach 8 at most. Everybody put 3 on the first team
// of game 3, which therefore changes nothing.
//   game 1, 2:  FF 11/7/4   FS 13/6/5   SF 10/10/2   SS 12/9/3   (+3 each when game 3 is won)
const ChancesInput kLeaderAndChaser = Pool({10, 6, 2}, {{+1, -2, +3}, {-3, +1, +3}, {+2, -1, +3}});

TEST(ChancesTest, SharedFirstPlaceAndEliminationByPoints) {
  ChancesResult result = ComputeChances(kLeaderAndChaser, false);
  EXPECT_EQ(result.outcomes, 8u);
  const ParticipantChances& a = result.participants[0];
  const ParticipantChances& b = result.participants[1];
  const ParticipantChances& c = result.participants[2];

  EXPECT_EQ(a.alone, (Counts{6, 0, 0}));
  EXPECT_EQ(a.shared, (Counts{2, 0, 0}));
  EXPECT_EQ(std::pair(a.bestPlace, a.worstPlace), std::pair(1, 1));
  EXPECT_EQ(NeedsOf(a, 3), (std::vector<Needed>{kNo, kNo, kNo}));
  EXPECT_EQ(MattersOf(a, 3), (std::vector<bool>{false, false, false}));

  EXPECT_EQ(b.alone, (Counts{0, 6, 0}));
  EXPECT_EQ(b.shared, (Counts{2, 0, 0}));
  EXPECT_EQ(std::pair(b.bestPlace, b.worstPlace), std::pair(1, 2));
  EXPECT_EQ(NeedsOf(b, 3), (std::vector<Needed>{kSecond, kFirst, kNo}));
  EXPECT_EQ(MattersOf(b, 3), (std::vector<bool>{true, true, false}));

  EXPECT_TRUE(c.eliminated());
  EXPECT_EQ(c.alone, (Counts{0, 0, 8}));
  EXPECT_EQ(std::pair(c.bestPlace, c.worstPlace), std::pair(3, 3));
}

TEST(ChancesTest, SharedFirstPlaceWithTies) {
  // A tie scores nothing for anybody: B draws level only when games 1 and 2 go to the second and
  // the first team, whatever game 3 gives (3 of the 27 outcomes).
  ChancesResult result = ComputeChances(kLeaderAndChaser, true);
  EXPECT_EQ(result.outcomes, 27u);
  EXPECT_EQ(result.participants[0].alone, (Counts{24, 0, 0}));
  EXPECT_EQ(result.participants[0].shared, (Counts{3, 0, 0}));
  EXPECT_EQ(result.participants[1].alone, (Counts{0, 24, 0}));
  EXPECT_EQ(result.participants[1].shared, (Counts{3, 0, 0}));
  EXPECT_EQ(NeedsOf(result.participants[1], 3), (std::vector<Needed>{kSecond, kFirst, kNo}));
  EXPECT_EQ(MattersOf(result.participants[1], 3), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(result.participants[2].alone, (Counts{0, 0, 27}));
}

// All three have 10. P put 1 on the first team: it passes Q (2 on the second team) only when the
// first team wins, and R (2 on the first team) only when the second team wins. P can pass either
// rival but never both: it needs two results of the one game.
const ChancesInput kTwoRivals = Pool({10, 10, 10}, {{+1}, {-2}, {+2}});

TEST(ChancesTest, NeedingTwoResultsThatCannotBothHappen) {
  ChancesResult result = ComputeChances(kTwoRivals, false);
  const ParticipantChances& p = result.participants[0];
  const ParticipantChances& q = result.participants[1];
  const ParticipantChances& r = result.participants[2];
  EXPECT_TRUE(p.eliminated());
  EXPECT_EQ(p.alone, (Counts{0, 1, 0}));   // first team wins: R 12, P 11, Q 10
  EXPECT_EQ(p.shared, (Counts{0, 1, 0}));  // second team wins: Q 12, P and R 10
  EXPECT_EQ(std::pair(p.bestPlace, p.worstPlace), std::pair(2, 2));
  EXPECT_EQ(q.alone, (Counts{1, 0, 1}));
  EXPECT_EQ(NeedsOf(q, 1), std::vector<Needed>{kSecond});
  EXPECT_EQ(std::pair(q.bestPlace, q.worstPlace), std::pair(1, 3));
  EXPECT_EQ(NeedsOf(r, 1), std::vector<Needed>{kFirst});
}

TEST(ChancesTest, ATieCanBeTheOneResultNeeded) {
  ChancesResult result = ComputeChances(kTwoRivals, true);
  const ParticipantChances& p = result.participants[0];
  const ParticipantChances& q = result.participants[1];
  EXPECT_FALSE(p.eliminated());
  EXPECT_EQ(p.shared, (Counts{1, 1, 0}));  // the tie leaves all three on 10
  EXPECT_EQ(NeedsOf(p, 1), std::vector<Needed>{kTie});
  EXPECT_EQ(std::pair(p.bestPlace, p.worstPlace), std::pair(1, 2));
  EXPECT_EQ(q.alone, (Counts{1, 0, 1}));
  EXPECT_EQ(q.shared, (Counts{1, 0, 0}));
  EXPECT_EQ(NeedsOf(q, 1), std::vector<Needed>{kNo});  // a win or the tie
  EXPECT_EQ(MattersOf(q, 1), std::vector<bool>{true});
}

TEST(ChancesTest, NoGameLeftIsOneOutcome) {
  for (bool withTies : {false, true}) {
    ChancesResult result = ComputeChances(Pool({10, 10, 5}, {{}, {}, {}}), withTies);
    EXPECT_EQ(result.outcomes, 1u);
    EXPECT_EQ(result.participants[0].shared, (Counts{1, 0, 0}));
    EXPECT_EQ(result.participants[1].shared, (Counts{1, 0, 0}));
    EXPECT_EQ(result.participants[2].alone, (Counts{0, 0, 1}));
    EXPECT_EQ(result.participants[2].worstPlace, 3);
    EXPECT_TRUE(result.participants[2].eliminated());
  }
}

TEST(ChancesTest, RefusesWhatTheAnalysisCannotTake) {
  ChancesInput both = kTwoRivals;
  both.secondTeamGain[0][2] = 1;
  InputProblem problem = CheckChancesInput(both);
  EXPECT_EQ(std::tuple(problem.participant, problem.game, problem.what),
            std::tuple(2, 0, std::string("a pick on both teams")));
  ChancesInput negative = kTwoRivals;
  negative.firstTeamGain[0][1] = -1;
  EXPECT_EQ(CheckChancesInput(negative).participant, 1);
  EXPECT_EQ(CheckChancesInput(kLeaderAndChaser).what, "");
}

// What the engine cannot count from it refuses, before it counts anything, in the one way that
// the command's one place catches.
TEST(ChancesTest, TheEngineRefusesWhatItCannotCountFrom) {
  struct Row {
    const char* name;
    std::function<void(ChancesInput&, ChancesOptions&)> make;
    std::string reason;
  };
  const GameOdds even{0.4, 0.4, 0.2};
  const std::vector<Row> rows = {
      {"a pick on both teams",
       [](ChancesInput& in, ChancesOptions&) { in.secondTeamGain[0][2] = 1; },
       "the outcomes cannot be counted: participant 3, game without a result 1: a pick on both "
       "teams"},
      {"more games than a week has",
       [](ChancesInput& in, ChancesOptions&) { in.gameCount = kMaxGames + 1; },
       "the outcomes cannot be counted: 19 games without a result"},
      {"no participant", [](ChancesInput& in, ChancesOptions&) { in.participantCount = 0; },
       "the outcomes cannot be counted: 0 participants"},
      {"odds for more games than are left",
       [&](ChancesInput&, ChancesOptions& options) {
         options.odds = {even, even};
       },
       "odds for 2 games, not the 1 without a result"},
      {"a chance below 0",
       [&](ChancesInput&, ChancesOptions& options) {
         options.odds = {{-0.1, 0.9, 0.2}};
       },
       "the odds of game without a result 1 are not chances from 0 to 1"},
      {"a chance that is no number",
       [&](ChancesInput&, ChancesOptions& options) {
         options.odds = {{0.5, NAN, 0}};
       },
       "the odds of game without a result 1 are not chances from 0 to 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (bool withTies : {false, true}) {
      ChancesInput input = kTwoRivals;
      ChancesOptions options;
      options.withTies = withTies;
      row.make(input, options);
      std::optional<Refusal> refusal = testing::RefusalOf([&] { ComputeChances(input, options); });
      ASSERT_TRUE(refusal.has_value());
      EXPECT_EQ(refusal->what(), row.reason);
    }
  }
}

// Run by the test ChancesWithoutAvx2 on an emulated processor without AVX2, where asking for
// that kernel is refused (and the best kernel is the portable one, as the other tests there
// find, without an instruction the processor lacks).
TEST(ChancesKernelTest, TheAvx2KernelIsRefusedWhereItDoesNotRun) {
  if (std::getenv("SCORVANE_WITHOUT_AVX2") == nullptr) {
    GTEST_SKIP() << "for a processor without AVX2 (the test ChancesWithoutAvx2)";
  }
  ASSERT_FALSE(KernelAvailable(ChancesKernel::kAvx2));
  ChancesOptions options;
  options.kernel = ChancesKernel::kAvx2;
  std::optional<Refusal> refusal = testing::RefusalOf([&] { ComputeChances(kTwoRivals, options); });
  ASSERT_TRUE(refusal.has_value());
  EXPECT_EQ(refusal->what(), std::string("the AVX2 kernel does not run on this machine"));
}

// Every outcome counted directly: totals from scratch, places by comparing every pair, chances
// by multiplying out the odds of every outcome, and whether a game matters by changing it in
// every outcome.
ChancesResult BruteForce(const ChancesInput& in, bool withTies,
                         const std::vector<GameOdds>& odds = {}) {
  int n = in.participantCount, k = in.gameCount, results = withTies ? 3 : 2;
  std::uint64_t outcomes = 1;
  for (int g = 0; g < k; ++g) outcomes *= static_cast<std::uint64_t>(results);
  std::vector<std::uint8_t> digits(outcomes * static_cast<std::uint64_t>(k));
  for (std::uint64_t x = 0; x < outcomes; ++x) {
    std::uint64_t rest = x;
    for (int g = 0; g < k; ++g) {
      digits[x * static_cast<std::uint64_t>(k) + static_cast<std::uint64_t>(g)] =
          static_cast<std::uint8_t>(rest % static_cast<std::uint64_t>(results));
      rest /= static_cast<std::uint64_t>(results);
    }
  }
  auto digit = [&](std::uint64_t x, int g) {
    return static_cast<int>(
        digits[x * static_cast<std::uint64_t>(k) + static_cast<std::uint64_t>(g)]);
  };
  ChancesResult result;
  result.outcomes = outcomes;
  result.withTies = withTies;
  result.weighted = !odds.empty();
  result.participants.resize(static_cast<size_t>(n));
  for (auto& p : result.participants) {
    p.bestPlace = n + 1;
    p.worstPlace = 0;
  }
  std::vector<std::vector<bool>> first(static_cast<size_t>(n), std::vector<bool>(outcomes));
  std::vector<std::array<std::array<bool, 3>, kMaxGames>> seen(static_cast<size_t>(n));
  for (std::uint64_t x = 0; x < outcomes; ++x) {
    double probability = odds.empty() ? 1.0 / static_cast<double>(outcomes) : 1.0;
    for (int g = 0; g < k && !odds.empty(); ++g) {
      const GameOdds& game = odds[static_cast<size_t>(g)];
      int d = digit(x, g);
      probability *= d == 0   ? game.firstTeamWins
                     : d == 1 ? (withTies ? game.secondTeamWins : 1 - game.firstTeamWins)
                              : game.tie;
    }
    std::vector<int> total(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
      total[p] = in.pointsScored[p];
      for (int g = 0; g < k; ++g) {
        int d = digit(x, g);
        total[p] += d == 0 ? in.firstTeamGain[g][p] : d == 1 ? in.secondTeamGain[g][p] : 0;
      }
    }
    for (int p = 0; p < n; ++p) {
      int ahead = 0, level = 0;
      for (int q = 0; q < n; ++q) {
        ahead += total[q] > total[p];
        level += q != p && total[q] == total[p];
      }
      ParticipantChances& chances = result.participants[p];
      chances.bestPlace = std::min(chances.bestPlace, ahead + 1);
      chances.worstPlace = std::max(chances.worstPlace, ahead + 1);
      if (ahead < 3) {
        ++(level == 0 ? chances.alone : chances.shared)[ahead];
        (level == 0 ? chances.aloneChance : chances.sharedChance)[ahead] += probability;
      }
      if (ahead == 0) {
        first[p][x] = true;
        for (int g = 0; g < k; ++g) seen[p][g][digit(x, g)] = true;
      }
    }
  }
  for (int p = 0; p < n; ++p) {
    ParticipantChances& chances = result.participants[p];
    if (chances.eliminated()) continue;
    for (int g = 0; g < k; ++g) {
      const auto& s = seen[p][g];
      if (s[0] + s[1] + s[2] == 1) chances.needs[g] = s[0] ? kFirst : s[1] ? kSecond : kTie;
      std::uint64_t step = 1;
      for (int i = 0; i < g; ++i) step *= static_cast<std::uint64_t>(results);
      for (std::uint64_t x = 0; x < outcomes && !chances.matters[g]; ++x) {
        std::uint64_t base = x - static_cast<std::uint64_t>(digit(x, g)) * step;
        for (int d = 0; d < results; ++d) {
          if (first[p][base + static_cast<std::uint64_t>(d) * step] != first[p][x]) {
            chances.matters[g] = true;
          }
        }
      }
    }
  }
  return result;
}

void ExpectSame(const ChancesResult& expected, const ChancesResult& actual,
                const std::string& what) {
  ASSERT_EQ(expected.outcomes, actual.outcomes) << what;
  ASSERT_EQ(expected.weighted, actual.weighted) << what;
  ASSERT_EQ(expected.participants.size(), actual.participants.size()) << what;
  for (size_t p = 0; p < expected.participants.size(); ++p) {
    const ParticipantChances& e = expected.participants[p];
    const ParticipantChances& a = actual.participants[p];
    std::string who = what + ", participant " + std::to_string(p);
    EXPECT_EQ(e.alone, a.alone) << who;
    EXPECT_EQ(e.shared, a.shared) << who;
    for (size_t place = 0; place < 3; ++place) {
      EXPECT_NEAR(e.aloneChance[place], a.aloneChance[place], 1e-12) << who << ", place " << place;
      EXPECT_NEAR(e.sharedChance[place], a.sharedChance[place], 1e-12)
          << who << ", place " << place;
    }
    EXPECT_EQ(e.bestPlace, a.bestPlace) << who;
    EXPECT_EQ(e.worstPlace, a.worstPlace) << who;
    EXPECT_EQ(e.needs, a.needs) << who;
    EXPECT_EQ(e.matters, a.matters) << who;
  }
}

// The same figures to the last bit, chances included.
void ExpectIdentical(const ChancesResult& expected, const ChancesResult& actual,
                     const std::string& what) {
  ASSERT_EQ(expected.participants.size(), actual.participants.size()) << what;
  for (size_t p = 0; p < expected.participants.size(); ++p) {
    const ParticipantChances& e = expected.participants[p];
    const ParticipantChances& a = actual.participants[p];
    EXPECT_TRUE(e.alone == a.alone && e.shared == a.shared && e.aloneChance == a.aloneChance &&
                e.sharedChance == a.sharedChance && e.bestPlace == a.bestPlace &&
                e.worstPlace == a.worstPlace && e.needs == a.needs && e.matters == a.matters)
        << what << ", participant " << p;
  }
}

std::vector<ChancesKernel> KernelsOfThisMachine() {
  std::vector<ChancesKernel> kernels = {ChancesKernel::kPortable};
  if (KernelAvailable(ChancesKernel::kAvx2)) kernels.push_back(ChancesKernel::kAvx2);
  return kernels;
}

std::string KernelName(ChancesKernel kernel) {
  return kernel == ChancesKernel::kAvx2 ? "AVX2" : "portable";
}

// Random pools, small enough for the brute force, each run through every kernel of this machine
// on one thread and on several.
TEST(ChancesTest, AgreesWithCountingEveryOutcomeDirectly) {
  std::mt19937 random(20250907);
  auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  ChancesEngine engine;  // one engine for every pool: nothing may carry over from one to the next
  for (int round = 0; round < 300; ++round) {
    bool withTies = round % 2 == 1;
    int n = round % 10 == 0 ? uniform(60, 90) : uniform(1, 12);
    // Now and then enough games that the work is split into chunks (more than 10 games without
    // ties; with ties, more than 6 give blocks that fix games of their own, and more than 8
    // chunks).
    bool many = round % 10 == 3 || round % 10 == 4;
    int k = many ? uniform(withTies ? 8 : 11, withTies ? 10 : 13) : uniform(0, withTies ? 7 : 9);
    // Small confidence values and close points make level totals (shared places) common; a wide
    // spread of points leaves participants that the tree cuts early, and the widest one totals
    // too far apart for bytes.
    const int spreads[] = {3, 3, 30, 400};
    int spread = spreads[uniform(0, 3)];
    std::vector<int> points(static_cast<size_t>(n));
    std::vector<std::vector<int>> picks(static_cast<size_t>(n),
                                        std::vector<int>(static_cast<size_t>(k)));
    for (int p = 0; p < n; ++p) {
      points[p] = uniform(0, spread);
      for (int g = 0; g < k; ++g) {
        int confidence = uniform(0, 4);  // 0: no pick
        picks[p][g] = uniform(0, 1) == 0 ? confidence : -confidence;
      }
    }
    ChancesInput input = Pool(points, picks);
    // Every third pool with odds, some of them certain (0 or 1).
    std::vector<GameOdds> odds;
    if (round % 3 == 2) {
      for (int g = 0; g < k; ++g) {
        double first = uniform(0, 4) == 0 ? uniform(0, 1) : uniform(1, 99) / 100.0;
        double tie = withTies ? (1 - first) * uniform(0, 50) / 100.0 : 0.0;
        odds.push_back({first, 1 - first - tie, tie});
      }
    }
    std::string what = "round " + std::to_string(round) + " (" + std::to_string(n) +
                       " participants, " + std::to_string(k) + " games" +
                       (withTies ? ", ties" : "") + (odds.empty() ? "" : ", odds") + ")";
    ChancesResult expected = BruteForce(input, withTies, odds);
    for (ChancesKernel kernel : KernelsOfThisMachine()) {
      ChancesOptions options;
      options.withTies = withTies;
      options.kernel = kernel;
      options.odds = odds;
      options.jobs = 1;
      ChancesResult alone = engine.Compute(input, options);
      ExpectSame(expected, alone, what + ", " + KernelName(kernel) + " kernel");
      options.jobs = 5;
      ExpectIdentical(alone, engine.Compute(input, options),
                      what + ", " + KernelName(kernel) + " kernel on 5 threads");
    }
    if (HasFailure()) break;
  }
}

// A server asks for the chances of several pools at once, from threads of its own: each call
// tells what it tells alone.
TEST(ChancesTest, CallsAtOnceFromSeveralThreadsEachTellWhatTheyTellAlone) {
  std::mt19937 random(31);
  std::vector<ChancesInput> pools;
  for (int i = 0; i < 6; ++i) {
    std::vector<int> points(12);
    std::vector<std::vector<int>> picks(12, std::vector<int>(9));
    for (int p = 0; p < 12; ++p) {
      points[static_cast<size_t>(p)] = static_cast<int>(random() % 6);
      for (int& pick : picks[static_cast<size_t>(p)]) pick = static_cast<int>(random() % 9) - 4;
    }
    pools.push_back(Pool(points, picks));
  }
  std::vector<ChancesResult> alone;
  ChancesOptions options;
  options.withTies = true;
  options.jobs = 3;
  for (const ChancesInput& pool : pools) alone.push_back(ComputeChances(pool, options));
  std::vector<ChancesResult> together(pools.size());
  std::vector<std::thread> requests;
  for (size_t i = 0; i < pools.size(); ++i) {
    requests.emplace_back([&, i] { together[i] = ComputeChances(pools[i], options); });
  }
  for (std::thread& request : requests) request.join();
  for (size_t i = 0; i < pools.size(); ++i) {
    ExpectIdentical(alone[i], together[i], "pool " + std::to_string(i));
  }
}

TEST(ChancesTest, ProgressRisesToTheWholeWork) {
  std::vector<std::vector<int>> picks(4, std::vector<int>(10));
  for (int p = 0; p < 4; ++p) {
    for (int g = 0; g < 10; ++g) picks[p][g] = (p + g) % 2 == 0 ? g % 4 + 1 : -(g % 3 + 1);
  }
  ChancesOptions options;
  options.withTies = true;
  options.jobs = 3;
  std::vector<double> reported;
  options.progress = [&](double done) { reported.push_back(done); };
  ComputeChances(Pool({5, 3, 0, 4}, picks), options);
  ASSERT_FALSE(reported.empty());
  EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
  EXPECT_GT(reported.front(), 0.0);
  EXPECT_DOUBLE_EQ(reported.back(), 1.0);
}

}  // namespace
}  // namespace scorvane::chances
