#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pool/pool_data.h"

namespace scorvane::chances {

// The games still without a result and what every participant stands to gain from each. Games
// and participants are counted from 0 here.
struct ChancesInput {
  int participantCount = 0;
  int gameCount = 0;  // games without a result
  std::array<int, kMaxParticipants> pointsScored{};
  // Points a participant scores when the game's first (odd-numbered) team wins, and when its
  // second team wins; a tie scores nothing for anybody.
  std::array<std::array<int, kMaxParticipants>, kMaxGames> firstTeamGain{};
  std::array<std::array<int, kMaxParticipants>, kMaxGames> secondTeamGain{};
};

// The limits of the analysis: points scored so far and gains within these, every gain 0 or more,
// and at most one team of each game with a gain for each participant (a pick on one side), as in
// every pool whose confidence values are 1 to the number of games.
inline constexpr int kMaxPointsScored = 9999;
inline constexpr int kMaxGain = 999;

// What keeps the analysis from taking an input: the participant and game concerned (from 0; -1
// when none) and what is wrong. `what` is empty when the input can be taken.
struct InputProblem {
  int participant = -1;
  int game = -1;
  std::string what;
};
InputProblem CheckChancesInput(const ChancesInput& input);

// How likely each result of a game without a result is; the three add up to 1.
struct GameOdds {
  double firstTeamWins = 0.5;
  double secondTeamWins = 0.5;
  double tie = 0;
};

// The loops over the outcomes come in kernels that give the same results: plain C++ for any
// machine, and one for x86-64 processors with AVX2.
enum class ChancesKernel : std::uint8_t { kBest, kPortable, kAvx2 };
// Whether the kernel runs on this machine; kBest and kPortable always do.
bool KernelAvailable(ChancesKernel kernel);

struct ChancesOptions {
  bool withTies = false;
  ChancesKernel kernel = ChancesKernel::kBest;
  // Threads to run on; 0 or less: as many as the cores this process may use (DefaultJobs), which
  // is also the most. Fewer run where no more can be started or the memory for their counts is
  // not there.
  int jobs = 0;
  // Per game without a result (in the order of ChancesInput), the odds of its results; without
  // them every outcome is equally likely. With ties, a game's tie odds count; without, the first
  // team's odds do and the second team has the rest.
  std::vector<GameOdds> odds;
  // Called now and then with the share of the work done (0 to 1), from one thread at a time,
  // maybe not the caller's.
  std::function<void(double done)> progress;
};

// The cores the process may run on (its CPU affinity), at least 1.
int DefaultJobs();

enum class Needed : std::uint8_t { kNothing, kFirstTeamWins, kSecondTeamWins, kTie };

// Counts over all outcomes. A participant's place is 1 + the number of participants with more
// points; equal points share the place.
struct ParticipantChances {
  // Outcomes in which the participant finishes first, second and third, alone or sharing the
  // place with others.
  std::array<std::uint64_t, 3> alone{};
  std::array<std::uint64_t, 3> shared{};
  // The same as chances: the share of the outcomes, or with odds the sum of the outcomes'
  // probabilities (each the product of its games' odds).
  std::array<double, 3> aloneChance{};
  std::array<double, 3> sharedChance{};
  int bestPlace = 0;
  int worstPlace = 0;
  // Per game without a result, for a participant who can still finish first: the one result
  // found in every outcome in which they finish first (kNothing when there is none), and whether
  // the game's result can change whether they finish first at all.
  std::array<Needed, kMaxGames> needs{};
  std::array<bool, kMaxGames> matters{};

  std::uint64_t first() const { return alone[0] + shared[0]; }
  double firstChance() const { return aloneChance[0] + sharedChance[0]; }
  bool eliminated() const { return first() == 0; }
};

struct ChancesResult {
  bool withTies = false;
  bool weighted = false;       // chances from game odds rather than shares of the outcomes
  std::uint64_t outcomes = 0;  // 2 or 3 to the power of the games without a result
  std::vector<ParticipantChances> participants;
};

// Runs over every outcome of the games without a result: each won by either team, or with ties
// also tied. An input that does not pass CheckChancesInput, odds that do not name every game
// with chances from 0 to 1, and a kernel that does not run here are refused (Refusal), as is the
// work when there is not memory enough even for one thread's counts. The results are the same
// whatever the kernel and the thread count.
//
// The outcomes are visited in Gray-code order, so each step changes one game and every total by
// one addition; each outcome's first three places come from the highest totals alone. With ties
// the walk goes in blocks of up to 729 outcomes that share the results of all but six games, and
// what the first places tell (the results needed, the games that matter) is gathered per block.
// Ties never make anyone's worst place worse than losses do, so the worst places come from the
// outcomes without ties; a best place below the first three comes from a search of its own.
//
// An engine serves one Compute at a time; ComputeChances makes one per call, so that several
// calls may run at once (from the threads of a server, say), each on its own `jobs` threads.
class ChancesEngine {
 public:
  ChancesEngine();
  ~ChancesEngine();
  ChancesEngine(const ChancesEngine&) = delete;
  ChancesEngine& operator=(const ChancesEngine&) = delete;

  ChancesResult Compute(const ChancesInput& input, const ChancesOptions& options);
  ChancesResult Compute(const ChancesInput& input, bool withTies);

 private:
  ChancesResult ComputeWithin(const ChancesInput& input, const ChancesOptions& options);

  struct State;
  std::unique_ptr<State> state_;
};

// As ChancesEngine::Compute, with the same refusals.
ChancesResult ComputeChances(const ChancesInput& input, const ChancesOptions& options);
ChancesResult ComputeChances(const ChancesInput& input, bool withTies);

}  // namespace scorvane::chances
