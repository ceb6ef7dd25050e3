/*
 * Changes picks in a stored pool and tells whether the pool already holds given ones. A batch
 * opens the pool once, then takes the participants in turn: their picks are checked, compared with
 * the held ones and put into the pool in memory, and the standings are replayed to find the places
 * that moved. Files are written once, after the last participant, so a refusal costs only that
 * participant's picks. The single entry is a batch of one whose refusal becomes an exception
 * again.
 */
#include "weekops/pick_change.h"

#include <algorithm>
#include <memory>

#include "base/error_locations.h"
#include "base/number_forms.h"
#include "base/refusal.h"
#include "common/shown_names.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "scoring/result_changes.h"

namespace scorvane::weekops {

namespace {

// The participant (from 1) the pool holds under the name as given, or 0.
int ParticipantNamed(const StoredPool& stored, const std::string& name) {
  // Compares with the name as given, not the form the module's files hold: "Kim Sørensen" matches
  // where the file has "Kim Sorensen". The first match wins.
  const common::ShownNames shown(*stored.pool, stored.givenNames);
  for (int p = 1; p <= stored.pool->participantCount; ++p) {
    if (shown.Participant(p) == name) return p;
  }
  return 0;
}

// The pool's pick of participant p in the game: its team (0 for none) and points.
GivenPick HeldPick(const PoolData& pool, int participant, int game) {
  // A row has one text per team, and the team with a non-empty text is the one picked: "1" under
  // team 2 reads as game 1, team 2, 1 point.
  const auto& picks = pool.picks[static_cast<size_t>(participant)];
  for (int team : {FirstTeamOf(game), SecondTeamOf(game)}) {
    const std::string& text = picks[static_cast<size_t>(team)];
    if (!text.empty()) return {game, team, ConfidenceValue(text)};
  }
  return {game, 0, 0};
}

// The game is not compared, so both picks must be of the same game.
bool Same(const GivenPick& a, const GivenPick& b) {
  return a.team == b.team && a.points == b.points;
}

// The picks checked: each game of the pool once, a team of its game, the points 1 to the games.
void CheckPicks(const PoolData& pool, const std::vector<GivenPick>& picks) {
  const int games = GameCount(pool.teamCount);
  std::vector<bool> game(static_cast<size_t>(games + 1)), points(static_cast<size_t>(games + 1));
  // With exactly as many picks as games, and no game or points repeated or out of range, none can
  // be missing, so no second pass looks for gaps.
  bool whole = static_cast<int>(picks.size()) == games;
  for (const GivenPick& pick : picks) {
    // The range tests stand before the lookups they guard: a game or points outside 1 to `games`
    // must not index the vectors.
    whole = whole && pick.game >= 1 && pick.game <= games &&
            !game[static_cast<size_t>(pick.game)] &&
            (pick.team == FirstTeamOf(pick.game) || pick.team == SecondTeamOf(pick.game)) &&
            pick.points >= 1 && pick.points <= games && !points[static_cast<size_t>(pick.points)];
    if (!whole) break;
    game[static_cast<size_t>(pick.game)] = true;
    points[static_cast<size_t>(pick.points)] = true;
  }
  if (!whole) {
    throw Refusal(pool.poolName, "the picks given are not each game once with its points 1 to " +
                                     std::to_string(games) + " each once; nothing was changed");
  }
}

// The games whose pick the participant's picks change, checked against the pool as it is: a game
// that has started (or has its result) keeps the pool's pick, else Refusal.
std::vector<int> ChangedGames(const PoolData& pool, int participant, const std::string& name,
                              const std::vector<GivenPick>& picks,
                              const std::function<bool(int game)>& started) {
  std::vector<int> changed;
  for (const GivenPick& pick : picks) {
    // Equal picks pass before the start is looked at, so a full set can still be given after some
    // games have started.
    if (Same(HeldPick(pool, participant, pick.game), pick)) continue;
    if (started(pick.game) || StoredResultOfGame(pool, pick.game) != nullptr) {
      throw Refusal(pool.poolName, "game " + std::to_string(pick.game) +
                                       " has started, and the pool holds another pick of " + name +
                                       " for it; nothing was changed");
    }
    changed.push_back(pick.game);
  }
  return changed;
}

// The participant's row of .DAT with the changed games' picks put in.
void PutPicks(PoolData& pool, int participant, const std::vector<GivenPick>& picks,
              const std::vector<int>& changed) {
  auto& row = pool.picks[static_cast<size_t>(participant)];
  for (const GivenPick& pick : picks) {
    if (std::find(changed.begin(), changed.end(), pick.game) == changed.end()) continue;
    // Both teams are cleared first, or a change from team 3 to team 4 would leave game 2 with two
    // picks.
    row[static_cast<size_t>(FirstTeamOf(pick.game))].clear();
    row[static_cast<size_t>(SecondTeamOf(pick.game))].clear();
    row[static_cast<size_t>(pick.team)] = NumberText(pick.points);
  }
}

// "picks of ANN: game 2 to team 4 for 13, game 3 to team 6 for 12": the journal's words.
std::string ChangeText(const std::string& name, const std::vector<GivenPick>& picks,
                       const std::vector<int>& changed) {
  std::string text = "picks of " + name + ":";
  for (size_t n = 0; n < changed.size(); ++n) {
    for (const GivenPick& pick : picks) {
      if (pick.game != changed[n]) continue;
      text += (n == 0 ? " game " : ", game ") + std::to_string(pick.game) + " to team " +
              std::to_string(pick.team) + " for " + std::to_string(pick.points);
    }
  }
  return text;
}

}  // namespace

std::vector<PicksOutcome> EnterPicksTogether(FileSystem& files, const std::string& poolName,
                                             const std::vector<ParticipantPicks>& given,
                                             const std::function<bool(int game)>& started) {
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = true, .givenNames = true},
                                       location::kPicksLock);
  PoolData& pool = *opened.pool;
  std::vector<PicksOutcome> outcomes(given.size());
  std::vector<JournalNote> lines;
  // The places before each participant's change, replayed from .RES over the picks so far.
  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  for (size_t n = 0; n < given.size(); ++n) {
    const ParticipantPicks& one = given[n];
    int p = 0;
    // Everything that can refuse runs before PutPicks, so a refused participant leaves nothing in
    // the shared `pool` for the next one to build on. Only Refusal is caught; another error ends
    // the whole batch before the commit.
    try {
      CheckPicks(pool, one.picks);
      p = ParticipantNamed(opened, one.participant);
      if (p == 0) {
        throw Refusal(poolName, one.participant + " is not in the pool; nothing was changed");
      }
      outcomes[n].changed = ChangedGames(pool, p, one.participant, one.picks, started);
    } catch (const Refusal& refused) {
      outcomes[n] = {{}, refused.what()};
      continue;
    }
    if (outcomes[n].changed.empty()) continue;
    PutPicks(pool, p, one.picks, outcomes[n].changed);
    std::unique_ptr<StandingsTable> after = ReplayStandings(pool, pool.gamesPlayed);
    lines.push_back({"serve", ChangeText(one.participant, one.picks, outcomes[n].changed),
                     PlaceChangeTexts(PlaceChanges(pool, *standings, *after)), ""});
    // The next participant's places are compared with these standings, so each journal line tells
    // only the moves its own change made.
    standings = std::move(after);
  }
  // Also guards lines.front() below, which needs at least one line.
  if (lines.empty()) return outcomes;

  PoolChange rewrite{poolName, {{poolName + ".DAT", DatBytes(pool)}}, lines.front()};
  rewrite.moreJournal.assign(lines.begin() + 1, lines.end());
  // `standings` now includes the changes of all who entered. The .RES file is left out because
  // picks do not alter results.
  for (FileReplacement& file : StoredResultFiles(pool, *standings)) {
    if (file.name == poolName + ".RES") continue;
    rewrite.files.push_back(std::move(file));
  }
  CommitPoolChange(files, *opened.files, rewrite, location::kPicksStore);
  return outcomes;
}

// The batch returns one outcome per participant given, so element 0 exists.
PicksEntered EnterPicks(FileSystem& files, const std::string& poolName,
                        const std::string& participant, const std::vector<GivenPick>& picks,
                        const std::function<bool(int game)>& started) {
  PicksOutcome outcome = EnterPicksTogether(files, poolName, {{participant, picks}}, started)[0];
  if (!outcome.refused.empty()) throw Refusal(poolName, outcome.refused);
  return {outcome.changed};
}

// Only the games listed are compared: a partial list can match, and an empty one does for any
// participant in the pool.
bool PoolHoldsPicks(FileReader& files, const std::string& poolName, const std::string& participant,
                    const std::vector<GivenPick>& picks) {
  StoredPool stored = OpenPoolToRead(files, poolName, {.results = true, .givenNames = true});
  const int p = ParticipantNamed(stored, participant);
  if (p == 0) return false;
  for (const GivenPick& pick : picks) {
    if (!Same(HeldPick(*stored.pool, p, pick.game), pick)) return false;
  }
  return true;
}

}  // namespace scorvane::weekops
