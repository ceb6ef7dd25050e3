#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chances/chances.h"
#include "common/pick_locks.h"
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
// A pick of a game not locked yet (before its kickoff, or the week's deadline) is hidden: shown
// to no one before then.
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
  kNotShown,       // the chances would tell picks still hidden (Week::chancesShownFrom)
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
  std::optional<Prizes> prizes;  // when the place texts read as amounts
  // When the picks lock (as the week's forms say, else the pool's kickoffs in NAME.TIM); none
  // when nothing says so, and then nothing is hidden.
  std::optional<common::PickLocks> locks;
  // hidden[g - 1]: game g has no result and is not locked yet, so its picks are hidden, and so is
  // what would tell them: its cells, its rows, its sides when it is the last game (and the
  // tiebreaker's guesses with it).
  std::vector<bool> hidden;
  // While any game without a result is hidden, the chances to finish first (and the results a
  // contender needs, and who has clinched or is out) are worked out over picks no one may see,
  // so a change in them could tell one: they are left out until the last of those games locks,
  // this moment. Nothing when they are shown.
  std::optional<Kickoff> chancesShownFrom;

  bool finished() const { return pool.gamesPlayed >= gameCount; }
  bool guessesHidden() const { return !hidden.empty() && hidden.back(); }
  // Whether the places of the week are final: every game played and the winner decided (or
  // shared for good).
  bool decided() const { return finished() && winners.rule != WinnerRule::kAwaitingTotal; }
  // The place of participant p in the standings.
  const Place& PlaceOf(int participant) const;
};

// How a week is read.
struct WeekReading {
  TiebreakRule rule = TiebreakRule::kClosest;  // how the tiebreaker's guesses count
  std::string shownAs{};                       // the pool in messages ("OFFICE in weeks/1")
  // The moment of the reading (seconds since 1970 UTC); the clock's when not given.
  std::optional<std::int64_t> now{};
  bool withTies = false;  // every game left may also end level in the chances
  // When the picks lock, as the week's forms say; not given, the pool's kickoffs (NAME.TIM) when
  // it has them.
  std::optional<common::PickLocks> locks{};
};

// Reads the pool's files through the one path of a stored pool (and NAME.TIE, NAME.NAM and
// NAME.TIM when there are); writes nothing. Files that do not load throw PoolFileError (a
// NumberedError); results that are not games of the pool throw Refusal naming the record, and a
// pool the chances engine cannot take, or locks given for another count of games, throw Refusal
// naming what is wrong, with shownAs as its subject. The picks of the games not locked at `now`
// are hidden (Week::hidden, Week::chancesShownFrom).
std::unique_ptr<Week> LoadWeek(FileReader& files, const std::string& poolName,
                               const WeekReading& reading = {});

}  // namespace scorvane::exporting
