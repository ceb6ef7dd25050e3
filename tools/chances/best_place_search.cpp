// The search for a participant's best place with ties, apart from the walk over every outcome.
#include <algorithm>
#include <array>
#include <cstdint>

#include "chances/outcome_space.h"

namespace scorvane::chances::detail {

namespace {

// A branch and bound over the games, the most at stake first: it follows each participant's lead
// over the one searched for (their points less theirs), and cuts a branch where as many as the
// fewest ahead found so far are sure to stay ahead, each by the least that the games still to
// come can make of their lead. The participant themselves and the padding lanes lead by 0 and so
// never count.
class BestPlaceSearch {
 public:
  BestPlaceSearch(const Prepared& p, int participant) : p_(p), me_(participant) {
    for (int depth = 0; depth < p.k; ++depth) {
      const int g = p.order[static_cast<size_t>(depth)];
      for (int result = 0; result < 3; ++result) {
        for (int j = 0; j < kLanes; ++j) change_[depth][result][j] = Change(g, result, j);
      }
    }
    for (int depth = p.k - 1; depth >= 0; --depth) {
      for (int j = 0; j < kLanes; ++j) {
        const auto& c = change_[depth];
        leastToCome_[depth][j] = static_cast<std::int16_t>(leastToCome_[depth + 1][j] +
                                                           std::min({c[0][j], c[1][j], c[2][j]}));
      }
    }
  }

  // The fewest participants ahead in any outcome, when fewer than `bound` (else `bound`), and
  // never below `floor`, which is known to be reached at best.
  int Fewest(int bound, int floor) {
    best_ = bound;
    floor_ = floor;
    std::array<std::int16_t, kLanes> lead{};
    for (int j = 0; j < p_.n; ++j) {
      lead[static_cast<size_t>(j)] = static_cast<std::int16_t>(p_.start[j] - p_.start[me_]);
    }
    Search(0, lead);
    return best_;
  }

 private:
  std::int16_t Change(int g, int result, int j) const {
    if (j >= p_.n || j == me_ || result == kTieResult) return 0;
    const auto& gain = result == 0 ? p_.firstGain[g] : p_.secondGain[g];
    return static_cast<std::int16_t>(gain[j] - gain[me_]);
  }

  // Those sure to stay ahead whatever the games from `depth` on give.
  int SureAhead(int depth, const std::array<std::int16_t, kLanes>& lead) const {
    int sure = 0;
    const auto& least = leastToCome_[static_cast<size_t>(depth)];
    for (int j = 0; j < kLanes; ++j) sure += lead[j] + least[j] > 0 ? 1 : 0;
    return sure;
  }

  void Search(int depth, const std::array<std::int16_t, kLanes>& lead) {
    if (best_ <= floor_ || SureAhead(depth, lead) >= best_) return;
    if (depth == p_.k) {
      best_ = SureAhead(depth, lead);  // at a leaf, those ahead
      return;
    }
    // The participant's own pick first, then the tie, then the other team.
    const int g = p_.order[static_cast<size_t>(depth)];
    const bool picksFirst = p_.firstGain[g][me_] > 0 || p_.secondGain[g][me_] == 0;
    const int results[3] = {picksFirst ? 0 : 1, kTieResult, picksFirst ? 1 : 0};
    std::array<std::int16_t, kLanes> next;
    for (int result : results) {
      const auto& change = change_[static_cast<size_t>(depth)][static_cast<size_t>(result)];
      for (int j = 0; j < kLanes; ++j) next[j] = static_cast<std::int16_t>(lead[j] + change[j]);
      Search(depth + 1, next);
    }
  }

  const Prepared& p_;
  const int me_;
  int best_ = 0;
  int floor_ = 0;
  std::array<std::array<std::array<std::int16_t, kLanes>, 3>, kMaxGames> change_{};
  std::array<std::array<std::int16_t, kLanes>, kMaxGames + 1> leastToCome_{};
};

}  // namespace

int FewestAheadWithTies(const Prepared& prepared, int participant, int bound, int floor) {
  return BestPlaceSearch(prepared, participant).Fewest(bound, floor);
}

}  // namespace scorvane::chances::detail
