// A plain brute force of who can still win, the yardstick of the command's speed: every outcome
// of the games left, its totals added up from nothing, every participant's place by comparing
// them all in order, whether a game matters by changing it in every outcome. One thread.
// Prints what `scorvane-pool chances --csv` prints, so that the two can be compared.
//   scorvane_chances_brute_force [--ties] FOLDER NAME
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "chances/chances.h"
#include "chances/chances_pool.h"
#include "chances/chances_report.h"
#include "pool/posix_file_system.h"

namespace {

using namespace scorvane;
using namespace scorvane::chances;

// Numbers the outcomes from 0 and reads each number in base 2 or 3, one digit per open game: 0
// means the first team wins, 1 the second, 2 a tie. The first pass over the outcomes counts places
// and records who is first where; the second, per participant, derives the needs and the games
// that matter from those records.
ChancesResult BruteForce(const ChancesInput& in, bool withTies) {
  const int n = in.participantCount, k = in.gameCount, results = withTies ? 3 : 2;
  std::uint64_t outcomes = 1;
  // With no open game the product stays 1, so the single outcome is the points already scored.
  for (int g = 0; g < k; ++g) outcomes *= static_cast<std::uint64_t>(results);
  ChancesResult result;
  result.outcomes = outcomes;
  result.withTies = withTies;
  result.participants.resize(static_cast<size_t>(n));
  for (ParticipantChances& p : result.participants) {
    // Both start outside the range 1 to n, so the first outcome replaces them.
    p.bestPlace = n + 1;
    p.worstPlace = 0;
  }
  // One bit per participant and outcome, kept because whether a game matters is decided by
  // comparing outcomes far apart in the numbering.
  std::vector<std::vector<bool>> first(static_cast<size_t>(n), std::vector<bool>(outcomes));
  std::vector<std::array<std::array<bool, 3>, kMaxGames>> seen(static_cast<size_t>(n));
  std::vector<int> digit(static_cast<size_t>(k)), total(static_cast<size_t>(n)), sorted;
  for (std::uint64_t x = 0; x < outcomes; ++x) {
    std::uint64_t rest = x;
    for (int g = 0; g < k; ++g) {
      // Lowest digit first: with ties and two games, outcome 5 gives digit 2 (a tie) for game 0
      // and digit 1 (second team) for game 1.
      digit[static_cast<size_t>(g)] = static_cast<int>(rest % static_cast<std::uint64_t>(results));
      rest /= static_cast<std::uint64_t>(results);
    }
    for (int p = 0; p < n; ++p) {
      int sum = in.pointsScored[static_cast<size_t>(p)];
      for (int g = 0; g < k; ++g) {
        const int d = digit[static_cast<size_t>(g)];
        sum += d == 0   ? in.firstTeamGain[static_cast<size_t>(g)][static_cast<size_t>(p)]
               : d == 1 ? in.secondTeamGain[static_cast<size_t>(g)][static_cast<size_t>(p)]
                        : 0;
      }
      total[static_cast<size_t>(p)] = sum;
    }
    sorted = total;
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (int p = 0; p < n; ++p) {
      const int mine = total[static_cast<size_t>(p)];
      // The search must use the same descending order as the sort. For totals 9, 7, 7, 4 a
      // participant on 7 gets ahead = 1 and level = 1: second place, shared with one other.
      const auto [from, to] =
          std::equal_range(sorted.begin(), sorted.end(), mine, std::greater<int>());
      const int ahead = static_cast<int>(from - sorted.begin());
      const int level = static_cast<int>(to - from) - 1;
      ParticipantChances& chances = result.participants[static_cast<size_t>(p)];
      chances.bestPlace = std::min(chances.bestPlace, ahead + 1);
      chances.worstPlace = std::max(chances.worstPlace, ahead + 1);
      // Only the first three places are counted; participants who share a place all count under
      // its better number.
      if (ahead < 3) ++(level == 0 ? chances.alone : chances.shared)[static_cast<size_t>(ahead)];
      if (ahead == 0) {
        // A shared first place counts as first here, and so in the needs and in what matters.
        first[static_cast<size_t>(p)][x] = true;
        for (int g = 0; g < k; ++g) {
          seen[static_cast<size_t>(p)][static_cast<size_t>(g)]
              [static_cast<size_t>(digit[static_cast<size_t>(g)])] = true;
        }
      }
    }
  }
  for (int p = 0; p < n; ++p) {
    ParticipantChances& chances = result.participants[static_cast<size_t>(p)];
    for (size_t place = 0; place < 3; ++place) {
      chances.aloneChance[place] =
          static_cast<double>(chances.alone[place]) / static_cast<double>(outcomes);
      chances.sharedChance[place] =
          static_cast<double>(chances.shared[place]) / static_cast<double>(outcomes);
    }
    if (chances.eliminated()) continue;
    // The weight of game g's digit, 2^g or 3^g: adding it to an outcome's number changes that
    // game's result alone.
    std::uint64_t step = 1;
    for (int g = 0; g < k; ++g) {
      const auto& s = seen[static_cast<size_t>(p)][static_cast<size_t>(g)];
      // Exactly one result of this game occurs among the outcomes that put the participant first,
      // so first place requires it. Without ties s[2] stays false.
      if (s[0] + s[1] + s[2] == 1) {
        chances.needs[static_cast<size_t>(g)] = s[0]   ? Needed::kFirstTeamWins
                                                : s[1] ? Needed::kSecondTeamWins
                                                       : Needed::kTie;
      }
      const auto& bits = first[static_cast<size_t>(p)];
      for (std::uint64_t x = 0; x < outcomes && !chances.matters[static_cast<size_t>(g)]; ++x) {
        const std::uint64_t d = (x / step) % static_cast<std::uint64_t>(results);
        // Starting from digit 0 is enough: if the other results all agree with it, they agree with
        // each other. With ties and step 3, outcome 1 is compared with 4 and 7.
        if (d != 0) continue;
        for (std::uint64_t other = 1; other < static_cast<std::uint64_t>(results); ++other) {
          if (bits[x + other * step] != bits[x]) chances.matters[static_cast<size_t>(g)] = true;
        }
      }
      step *= static_cast<std::uint64_t>(results);
    }
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // The option is recognised only as the first argument; anywhere else it counts as a folder or
  // name.
  const bool withTies = !arguments.empty() && arguments.front() == "--ties";
  if (withTies) arguments.erase(arguments.begin());
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: scorvane_chances_brute_force [--ties] FOLDER NAME\n");
    return 2;
  }
  try {
    PosixFileSystem folder(arguments[0]);
    std::unique_ptr<ChancesPool> pool = LoadChancesPool(folder, arguments[1]);
    std::cout << ChancesCsv(*pool, BruteForce(pool->input, withTies));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "scorvane_chances_brute_force: %s\n", failure.what());
    return 1;
  }
  return 0;
}
