// Scoring and sorting against a plain restatement of the rules: totals from the pick texts, keys
// from the number texts, and the order from the standard library's comparison of texts, which
// compares characters as unsigned codes and puts a text that begins another first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/number_forms.h"
#include "scoring/standings_order.h"
#include "scoring/totals.h"

namespace scorvane {
namespace {

struct Oracle {
  std::vector<int> scored, lost, best;
  std::vector<std::string> keys;
};

std::int16_t Wrap(int value) { return static_cast<std::int16_t>(value); }

TEST(ScoringRandomTest, ApplyAndSortAgreeWithTheRulesOnTexts) {
  std::mt19937 random(19900907);
  auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int round = 0; round < 400; ++round) {
    PoolData pool;
    pool.participantCount = static_cast<std::int16_t>(uniform(1, kMaxParticipants));
    pool.teamCount = 36;
    // Most rounds hold totals of real pools; some reach totals whose texts are longer or shorter
    // than the usual 14 characters, or negative.
    const bool wide = round % 4 == 3;
    for (int p = 1; p <= pool.participantCount; ++p) {
      for (int g = 1; g <= 18; ++g) {
        int team = 2 * g - uniform(0, 1);
        int value = wide ? uniform(-2000, 9000) : uniform(1, 18);
        pool.picks[static_cast<size_t>(p)][static_cast<size_t>(team)] = NumberText(value);
      }
    }
    ReadPickValues(pool);
    StandingsTable standings;
    standings.maxTotal = wide ? Wrap(uniform(-500, 9000)) : MaxTotal(pool.teamCount);
    Oracle oracle;
    oracle.scored.assign(static_cast<size_t>(pool.participantCount) + 1, 0);
    oracle.lost = oracle.scored;
    oracle.best = oracle.scored;
    int games = uniform(1, 18);
    for (int g = 1; g <= games; ++g) {
      int winner = uniform(2 * g - 1, 2 * g);
      bool tie = uniform(0, 4) == 0;
      pool.results[static_cast<size_t>(g)] = {Wrap(winner), Wrap(Opponent(winner)),
                                              Wrap(tie ? kResultTied : kResultWon)};
      ApplyGameResult(pool, standings, g, tie);
      SortStandings(standings, pool.participantCount);

      oracle.keys.clear();
      for (int p = 1; p <= pool.participantCount; ++p) {
        const auto& picks = pool.picks[static_cast<size_t>(p)];
        int onWinner = ConfidenceValue(picks[static_cast<size_t>(winner)]);
        int onLoser = ConfidenceValue(picks[static_cast<size_t>(Opponent(winner))]);
        auto row = static_cast<size_t>(p);
        oracle.scored[row] = Wrap(oracle.scored[row] + (tie ? 0 : onWinner));
        oracle.lost[row] = Wrap(oracle.lost[row] + onLoser + (tie ? onWinner : 0));
        oracle.best[row] = Wrap(standings.maxTotal - oracle.lost[row]);
        oracle.keys.push_back(NumberText(oracle.best[row] + 1000) +
                              NumberText(oracle.scored[row] + 1000) + NumberText(p + 100));
      }
      std::sort(oracle.keys.begin(), oracle.keys.end(), std::greater<std::string>());

      std::string what = "round " + std::to_string(round) + ", game " + std::to_string(g);
      for (int p = 1; p <= pool.participantCount; ++p) {
        auto row = static_cast<size_t>(p);
        ASSERT_EQ(standings.pointsScored[row], oracle.scored[row]) << what << ", participant " << p;
        ASSERT_EQ(standings.pointsLost[row], oracle.lost[row]) << what << ", participant " << p;
        ASSERT_EQ(standings.bestPossible[row], oracle.best[row]) << what << ", participant " << p;
        ASSERT_EQ(standings.standingsKey[row], oracle.keys[row - 1]) << what << ", position " << p;
      }
    }
  }
}

TEST(ScoringRandomTest, SortingAnyTextsGivesTheirDescendingOrder) {
  // Texts of any bytes and lengths, equal ones included, as the sort may be handed them.
  std::mt19937 random(1990);
  auto uniform = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  const std::string alphabet = std::string("\0 1", 3) + "9-A\x80\xFF";
  for (int round = 0; round < 400; ++round) {
    int n = uniform(0, kMaxParticipants);
    int longest = round % 3 == 0 ? 20 : 14;
    StandingsTable standings;
    std::vector<std::string> expected;
    for (int r = 1; r <= n; ++r) {
      std::string key(static_cast<size_t>(round % 2 == 0 ? 14 : uniform(0, longest)), ' ');
      // Few letters make equal texts, and texts that begin others, common.
      int letters = uniform(0, 3) == 0 ? static_cast<int>(alphabet.size()) : 3;
      for (char& c : key) c = alphabet[static_cast<size_t>(uniform(0, letters - 1))];
      standings.standingsKey[static_cast<size_t>(r)] = key;
      expected.push_back(key);
    }
    std::sort(expected.begin(), expected.end(), std::greater<std::string>());
    SortStandings(standings, n);
    for (int r = 1; r <= n; ++r) {
      ASSERT_EQ(standings.standingsKey[static_cast<size_t>(r)],
                expected[static_cast<size_t>(r - 1)])
          << "round " << round << ", position " << r;
    }
  }
}

}  // namespace
}  // namespace scorvane
