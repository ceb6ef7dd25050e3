#include "weekops/pick_change.h"

#include <memory>

#include "base/error_locations.h"
#include "base/number_forms.h"
#include "base/refusal.h"
#include "common/shown_names.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "scoring/result_changes.h"

namespace scorvane::weekops {

namespace {

// The participant (from 1) the pool holds under the name as given, or 0.
int ParticipantNamed(const StoredPool& stored, const std::string& name) {
  const common::ShownNames shown(*stored.pool, stored.givenNames);
  for (int p = 1; p <= stored.pool->participantCount; ++p) {
    if (shown.Participant(p) == name) return p;
  }
  return 0;
}

// The pool's pick of participant p in the game: its team (0 for none) and points.
GivenPick HeldPick(const PoolData& pool, int participant, int game) {
  const auto& picks = pool.picks[static_cast<size_t>(participant)];
  for (int team : {2 * game - 1, 2 * game}) {
    const std::string& text = picks[static_cast<size_t>(team)];
    if (!text.empty()) return {game, team, ConfidenceValue(text)};
  }
  return {game, 0, 0};
}

bool Same(const GivenPick& a, const GivenPick& b) {
  return a.team == b.team && a.points == b.points;
}

// The picks checked: each game of the pool once, a team of its game, the points 1 to the games.
void CheckPicks(const PoolData& pool, const std::vector<GivenPick>& picks) {
  const int games = GameCount(pool.teamCount);
  std::vector<bool> game(static_cast<size_t>(games + 1)), points(static_cast<size_t>(games + 1));
  bool whole = static_cast<int>(picks.size()) == games;
  for (const GivenPick& pick : picks) {
    whole = whole && pick.game >= 1 && pick.game <= games &&
            !game[static_cast<size_t>(pick.game)] &&
            (pick.team == 2 * pick.game - 1 || pick.team == 2 * pick.game) && pick.points >= 1 &&
            pick.points <= games && !points[static_cast<size_t>(pick.points)];
    if (!whole) break;
    game[static_cast<size_t>(pick.game)] = true;
    points[static_cast<size_t>(pick.points)] = true;
  }
  if (!whole) {
    throw Refusal(pool.poolName, "the picks given are not each game once with its points 1 to " +
                                     std::to_string(games) + " each once; nothing was changed");
  }
}

}  // namespace

PicksEntered EnterPicks(FileSystem& files, const std::string& poolName,
                        const std::string& participant, const std::vector<GivenPick>& picks,
                        const std::function<bool(int game)>& started) {
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = true, .givenNames = true},
                                       location::kPicksLock);
  PoolData& pool = *opened.pool;
  CheckPicks(pool, picks);
  const int p = ParticipantNamed(opened, participant);
  if (p == 0) {
    throw Refusal(poolName, participant + " is not in the pool; nothing was changed");
  }
  const auto was = std::make_unique<PoolData>(pool);
  PicksEntered entered;
  std::string change = "picks of " + participant + ":";
  for (const GivenPick& pick : picks) {
    const GivenPick held = HeldPick(pool, p, pick.game);
    if (Same(held, pick)) continue;
    if (started(pick.game) || StoredResultOfGame(pool, pick.game) != nullptr) {
      throw Refusal(poolName, "game " + std::to_string(pick.game) +
                                  " has started, and the pool "
                                  "holds another pick of " +
                                  participant + " for it; nothing was changed");
    }
    entered.changed.push_back(pick.game);
    auto& row = pool.picks[static_cast<size_t>(p)];
    row[static_cast<size_t>(2 * pick.game - 1)].clear();
    row[static_cast<size_t>(2 * pick.game)].clear();
    row[static_cast<size_t>(pick.team)] = NumberText(pick.points);
    change += (entered.changed.size() == 1 ? " game " : ", game ") + std::to_string(pick.game) +
              " to team " + std::to_string(pick.team) + " for " + std::to_string(pick.points);
  }
  if (entered.changed.empty()) return entered;

  // The places before and after, each replayed from .RES over its picks.
  std::unique_ptr<StandingsTable> replayedBefore = ReplayStandings(*was, was->gamesPlayed);
  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  PoolChange rewrite{
      poolName,
      {{poolName + ".DAT", DatBytes(pool)}},
      {"serve", change, PlaceChangeTexts(PlaceChanges(pool, *replayedBefore, *standings)), ""}};
  for (FileReplacement& file : StoredResultFiles(pool, *standings)) {
    if (file.name == poolName + ".RES") continue;
    rewrite.files.push_back(std::move(file));
  }
  CommitPoolChange(files, *opened.files, rewrite, location::kPicksStore);
  return entered;
}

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
