#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chances/chances.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"
#include "tiebreak/tiebreak_file.h"

namespace scorvane::exporting {

// What became of one pick once its game has a result.
enum class PickOutcome { kWon, kLost, kLostInTie, kOpen, kNoPick };

struct Pick {
  int team = 0;  // 0 when the participant picked neither team of the game
  int confidence = 0;
  PickOutcome outcome = PickOutcome::kNoPick;
};

// One place of the standings, in the module's order.
struct Place {
  int place = 0;
  int participant = 0;  // from 1
  int pointsScored = 0;
  int pointsLost = 0;
  int bestPossible = 0;
  // Outcomes of the games left in which the participant finishes first, alone or shared.
  std::uint64_t firstOutcomes = 0;
  bool clinched = false;  // first in every outcome
  bool out = false;       // first in none
};

// How the week's winner was decided, once every game has its result.
enum class WinnerRule {
  kNotFinished,        // games are left: no winner yet
  kPoints,             // one participant has the most points scored
  kTiebreaker,         // equal points, told apart by the distance to the recorded total
  kSharedTiebreaker,   // equal points and equally close to the recorded total
  kSharedNoTiebreaker  // equal points and no total recorded (or no tiebreaker in this pool)
};

struct Winners {
  WinnerRule rule = WinnerRule::kNotFinished;
  std::vector<int> participants;  // from 1, in participant order
  // Those with the most points scored, among whom the tiebreaker chose.
  std::vector<int> tiedOnPoints;
};

// A week's pool as its files have it, with everything the page and the spreadsheet files show.
// Participants, games and teams count from 1, as the operator counts.
struct Week {
  PoolData pool;
  StandingsTable standings;  // totals by participant, as the standings file has them
  int gameCount = 0;
  std::vector<Place> places;  // the standings, best placed first
  // picks[p - 1][g - 1]: participant p's pick in game g.
  std::vector<std::vector<Pick>> picks;
  // scoredAfter[p - 1][k]: participant p's points scored after the first k stored results.
  std::vector<std::vector<int>> scoredAfter;
  chances::ChancesResult chances;  // over the games without a result, ties not counted
  std::optional<tiebreak::Tiebreaker> tiebreaker;
  Winners winners;

  bool finished() const { return pool.gamesPlayed >= gameCount; }
  // The stored result of game g (its teams 2g - 1 and 2g), or nothing.
  const ResultEntry* ResultOfGame(int game) const;
};

// Reads the pool's files through the module's loaders (and NAME.TIE when there is one); writes
// nothing. File errors throw NumberedError; a pool the chances engine cannot take throws Refusal
// naming what is wrong, with shownAs as its subject ("OFFICE in weeks/1").
std::unique_ptr<Week> LoadWeek(FileSystem& files, const std::string& poolName,
                               const std::string& shownAs = {});

// The week's winner from the final totals: the most points scored; among equals, the smallest
// distance of the guess to the recorded total; still equal, shared. `scored` is indexed by
// participant from 0.
Winners DecideWinners(const std::vector<int>& scored, bool finished,
                      const std::optional<tiebreak::Tiebreaker>& tiebreaker);

}  // namespace scorvane::exporting
