#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pool/file_system.h"

namespace scorvane::weekops {

// A participant's pick in one game: the team (from 1) and its points.
struct GivenPick {
  int game = 0;
  int team = 0;
  int points = 0;
};

// What became of a participant's picks given to the pool.
struct PicksEntered {
  std::vector<int> changed;  // the games whose pick changed, in order; none: the pool held them
};

// Puts a participant's picks (every game of the pool, as the served form saves them) into the pool
// in one step under its lock: .DAT with the new picks of the games not started, .STA and .CUR
// worked out again from .DAT and .RES, and a journal line ("serve"). A game that has started
// (`started` says so, and every game with a result has) keeps the pick the pool holds: the
// picks given must hold the same for it, or nothing is changed (Refusal), so that no result is ever
// scored on a pick changed after its game's kickoff. Refuses (Refusal) a participant the pool does
// not hold (by the name as given) and picks that are not each game once with its points 1 to the
// number of games each once. Throws PoolInUse while another program has the pool open.
PicksEntered EnterPicks(FileSystem& files, const std::string& poolName,
                        const std::string& participant, const std::vector<GivenPick>& picks,
                        const std::function<bool(int game)>& started);

// One participant's picks among several given to the pool together.
struct ParticipantPicks {
  std::string participant;
  std::vector<GivenPick> picks;
};

// What became of each participant's picks given together: entered (the games whose pick changed,
// none when the pool held them) or refused, and why, leaving the pool as it was for them.
struct PicksOutcome {
  std::vector<int> changed;
  std::string refused;  // empty: entered
};

// Puts the picks of several participants into the pool as EnterPicks puts one's, all in one step
// under its lock with a journal line for each participant whose picks changed, in the order given
// (the places that moved on each line as if they had entered one after the other). A participant
// whose picks EnterPicks would refuse is refused alone: the others still enter. Nothing is written
// when no pick changes. Throws PoolInUse while another program has the pool open, and
// NumberedError when the step fails: then none of them entered.
std::vector<PicksOutcome> EnterPicksTogether(FileSystem& files, const std::string& poolName,
                                             const std::vector<ParticipantPicks>& given,
                                             const std::function<bool(int game)>& started);

// Whether the pool holds exactly these picks for the participant (false for a participant it does
// not hold): what a reader tells to say whether served picks still wait to enter the pool.
bool PoolHoldsPicks(FileReader& files, const std::string& poolName, const std::string& participant,
                    const std::vector<GivenPick>& picks);

}  // namespace scorvane::weekops
