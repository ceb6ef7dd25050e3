#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chances/chances.h"
#include "common/shown_names.h"
#include "common/winners.h"
#include "export/prizes.h"
#include "pool/file_system.h"
#include "pool/kickoff_file.h"
#include "pool/pool_data.h"
#include "pool/tiebreak_file.h"

namespace scorvane::exporting {

// Who wins a week is decided by the one rule that every subcommand tells.
using common::DecideWinners;
using common::FinalTotals;
using common::TiebreakRule;
using common::WinnerRule;
using common::Winners;

// In Place::needs: the game must end in a tie.
inline constexpr int kTieNeeded = -1;

// What became of one pick once its game has a result.
// A pick of a game not started, in a pool with kickoffs, is hidden: shown to no one before then.
enum class PickOutcome { kWon, kLost, kLostInTie, kOpen, kNoPick, kHidden };

struct Pick {
  int team = 0;  // 0 when the participant picked neither team of the game
  int confidence = 0;
  PickOutcome outcome = PickOutcome::kNoPick;
};

// How a participant stands as to finishing first.
enum class FirstPlace {
  kOpen,           // can finish first, not sure to
  kClinched,       // sure to win: alone in front in every outcome, or the week's winner
  kShared,         // finished, sharing the win
  kAwaitingTotal,  // finished equal on points; the tiebreaker waits for the total
  kOut,            // can no longer finish first
};

// One row of the standings as the page ranks them: by points scored, equal points sharing the
// place; once the week is decided, its winners before those they beat on the tiebreaker.
struct Place {
  int place = 0;        // 1 + the number of participants ranked ahead
  bool shared = false;  // someone else has the same place
  int moduleRank = 0;   // the place in the module's standings order (best possible first)
  int participant = 0;  // from 1
  int pointsScored = 0;
  int pointsLost = 0;
  int bestPossible = 0;
  int behindLeader = 0;  // points behind the most points scored
  int correctPicks = 0;
  // Outcomes of the games left in which the participant has the most points, alone or shared.
  std::uint64_t firstOutcomes = 0;
  FirstPlace first = FirstPlace::kOpen;
  // For a participant who can still finish first: per game left, the team they need to win (0
  // when no one result is needed, kTieNeeded when a tie is), in the order of the week's openGames.
  std::vector<int> needs;
  std::int64_t prizeCents = 0;  // what the participant wins, once the week is decided
};

// A week's pool as its files have it, with everything the page and the spreadsheet files show.
// Participants, games and teams count from 1, as the operator counts.
struct Week {
  PoolData pool;
  common::ShownNames names;  // the names to show: as given, where the pool keeps them
  StandingsTable standings;  // totals by participant, as the standings file has them
  int gameCount = 0;
  std::vector<Place> places;  // the standings as the page ranks them, best placed first
  // picks[p - 1][g - 1]: participant p's pick in game g.
  std::vector<std::vector<Pick>> picks;
  // scoredAfter[p - 1][k]: participant p's points scored after the first k stored results.
  std::vector<std::vector<int>> scoredAfter;
  std::vector<int> openGames;      // the games without a result, in the chances' order
  bool withTies = false;           // whether the chances count ties among the outcomes
  chances::ChancesResult chances;  // over the games without a result
  std::optional<Tiebreaker> tiebreaker;
  TiebreakRule tiebreakRule = TiebreakRule::kClosest;
  Winners winners;
  std::optional<Prizes> prizes;      // when the place texts read as amounts
  std::optional<Kickoffs> kickoffs;  // NAME.TIM, when the pool has one
  // hidden[g - 1]: game g has not started, and its picks (and what would tell them: the results a
  // contender needs in it) are hidden.
  std::vector<bool> hidden;

  bool finished() const { return pool.gamesPlayed >= gameCount; }
  // Whether the places of the week are final: every game played and the winner decided (or
  // shared for good).
  bool decided() const { return finished() && winners.rule != WinnerRule::kAwaitingTotal; }
  // The place of participant p in the standings.
  const Place& PlaceOf(int participant) const;
};

// Reads the pool's files through the one path of a stored pool (and NAME.TIE and NAME.NAM when
// there are);
// writes nothing. The rule says how the tiebreaker's guesses count. Files that do not load throw
// PoolFileError (a NumberedError); results that are not games of the pool throw Refusal naming the
// record, and a pool the chances engine cannot take throws Refusal naming what is wrong, with
// shownAs as its subject ("OFFICE in weeks/1").
// In a pool with kickoffs, the picks of the games not started at `now` (seconds since 1970 UTC,
// the time of the reading when not given) are hidden. With ties, every game left may also end
// level in the chances.
std::unique_ptr<Week> LoadWeek(FileReader& files, const std::string& poolName,
                               TiebreakRule rule = TiebreakRule::kClosest,
                               const std::string& shownAs = {},
                               std::optional<std::int64_t> now = std::nullopt,
                               bool withTies = false);

}  // namespace scorvane::exporting
