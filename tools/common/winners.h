#pragma once

#include <optional>
#include <vector>

#include "pool/pool_data.h"
#include "pool/tiebreak_file.h"

// The one rule of who wins a week, for every subcommand that tells it.
namespace scorvane::common {

// How the guesses of the tiebreaker are compared with the recorded total of the week's last game.
enum class TiebreakRule {
  kClosest,  // the guess closest to the total, under or over
  kNotOver,  // the highest guess that does not go over the total; when every guess goes over,
             // the lowest
};

// How the week's winner was decided, once every game has its result.
enum class WinnerRule {
  kNotFinished,    // games are left: no winner yet
  kPoints,         // one participant has the most points scored
  kTiebreaker,     // equal points, told apart by the guesses
  kCorrectPicks,   // equal points and equal guesses, told apart by the most correct picks
  kShared,         // equal points, equal guesses and equally many correct picks
  kAwaitingTotal,  // equal points; the total of the last game is not recorded yet
  kNoTiebreaker,   // equal points in a pool without a tiebreaker
};

struct Winners {
  WinnerRule rule = WinnerRule::kNotFinished;
  std::vector<int> participants;  // from 1, in participant order
  // Those with the most points scored, among whom the tiebreaker chose.
  std::vector<int> tiedOnPoints;
  // Those left equal by the guesses, among whom the most correct picks chose.
  std::vector<int> tiedOnGuesses;

  bool decided() const { return participants.size() == 1; }
  bool Has(int participant) const;
};

// What the winner is decided from, per participant (entry p - 1 for participant p): the final
// points scored and the number of correct picks.
struct FinalTotals {
  std::vector<int> scored;
  std::vector<int> correctPicks;
};

// The final totals of a pool whose games all have their result: the points scored as the
// standings have them (standings.pointsScored[p] for participant p) and the picks on a winner of
// a game (a tie makes no pick correct).
FinalTotals FinalTotalsOf(const PoolData& pool, const StandingsTable& standings);

// The week's winner: the most points scored; among equals, the guess of the tiebreaker by the
// rule; still equal, the most correct picks; still equal, shared. Without a tiebreaker in the pool,
// equal points share first place, and while its total is not recorded the winner waits for it.
Winners DecideWinners(const FinalTotals& totals, bool finished,
                      const std::optional<Tiebreaker>& tiebreaker, TiebreakRule rule);

// How far a guess is from the total by the rule, smaller being better: under kNotOver every guess
// over the total comes after every guess that is not; a guess left blank comes after every guess.
int GuessDistance(std::optional<int> guess, int total, TiebreakRule rule);

}  // namespace scorvane::common
