#include "weekops/result_change.h"

#include <algorithm>
#include <memory>

#include "base/cp437.h"
#include "base/error_locations.h"
#include "common/team_named.h"
#include "common/text.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "weekops/pool_check.h"
#include "weekops/week_pool.h"

namespace scorvane::weekops {

namespace {

std::string GameText(const PoolData& pool, int game) {
  int first = 2 * game - 1;
  return "game " + std::to_string(game) + " (" + std::to_string(first) + " " +
         TeamLabel(pool, first) + ", " + std::to_string(first + 1) + " " +
         TeamLabel(pool, first + 1) + ")";
}

// Opens the pool to change and refuses it unless its files agree: only then are they what the
// module wrote and can be written again as it would write them.
StoredPool OpenAgreeingPool(FileSystem& files, const std::string& poolName) {
  std::unique_ptr<PoolSnapshot> locked = LockPoolFiles(files, poolName, location::kChangeLock);
  std::vector<Disagreement> found = CheckPool(*locked);
  if (!found.empty()) {
    std::string message = "the pool's files disagree; nothing was changed:";
    for (const Disagreement& disagreement : found)
      message += "\n  " + DisagreementLine(disagreement);
    throw Refusal(poolName, message);
  }
  return LoadPool(std::move(locked), {});
}

// Position by participant; all 0 when no game is stored.
std::array<int, kMaxParticipants + 1> Places(const PoolData& pool) {
  std::array<int, kMaxParticipants + 1> places{};
  if (pool.gamesPlayed == 0) return places;
  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  for (int position = 1; position <= pool.participantCount; ++position) {
    int p = standings->standingsOrder[static_cast<size_t>(position)];
    if (p >= 1 && p <= kMaxParticipants) places[static_cast<size_t>(p)] = position;
  }
  return places;
}

std::vector<PlaceChange> PlaceChanges(const PoolData& before, const PoolData& after) {
  auto placesBefore = Places(before);
  auto placesAfter = Places(after);
  std::vector<PlaceChange> changes;
  for (int p = 1; p <= after.participantCount; ++p) {
    auto i = static_cast<size_t>(p);
    if (placesBefore[i] == placesAfter[i]) continue;
    changes.push_back(
        {p, Cp437TextToUtf8(after.participantName[i]), placesBefore[i], placesAfter[i]});
  }
  std::stable_sort(changes.begin(), changes.end(), [](const PlaceChange& a, const PlaceChange& b) {
    // By the new place; without one, by the old.
    return (a.after != 0 ? a.after : a.before) < (b.after != 0 ? b.after : b.before);
  });
  return changes;
}

// The files the module leaves for the pool's stored results, as it stores the last of them.
void WriteStoredResults(FileSystem& files, const PoolData& pool) {
  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  CommitPoolChange(files, {pool.poolName, StoredResultFiles(pool, *standings)},
                   location::kChangeReplace);
}

}  // namespace

std::vector<std::string> ChangeLines(const ResultChange& change) {
  const std::string game = "game " + std::to_string(change.game) + ": ";
  if (!change.changed) return {game + "already " + change.after + "; nothing changed"};
  std::vector<std::string> lines;
  if (change.after.empty()) {
    lines.push_back(game + "removed " + change.before);
  } else {
    lines.push_back(game + "was " + change.before + ", now " + change.after);
  }
  if (change.places.empty()) {
    lines.push_back("no place changed");
    return lines;
  }
  auto place = [](int position) {
    return position == 0 ? std::string("-") : std::to_string(position);
  };
  lines.push_back("places changed:");
  for (const PlaceChange& moved : change.places) {
    lines.push_back("  " + moved.name + ": " + place(moved.before) + " -> " + place(moved.after));
  }
  return lines;
}

ResultEntry ResultForGame(const PoolData& pool, int game, const std::string& given) {
  const int gameCount = GameCount(pool.teamCount);
  if (game < 1 || game > gameCount) {
    throw Refusal(pool.poolName, "the pool has games 1 to " + std::to_string(gameCount) +
                                     ", not game " + std::to_string(game));
  }
  const int first = 2 * game - 1;
  const int second = first + 1;
  if (common::SameIgnoringCase(given, "tie")) {
    return {static_cast<std::int16_t>(first), static_cast<std::int16_t>(second), kResultTied};
  }
  const common::TeamLookup found = common::TeamNamed(pool, given, game);
  if (found.team != 0) {
    return {static_cast<std::int16_t>(found.team), static_cast<std::int16_t>(Opponent(found.team)),
            kResultWon};
  }
  if (found.ambiguous) throw Refusal(pool.poolName, common::AmbiguityText(pool, given, found));
  throw Refusal(pool.poolName,
                "\"" + given + "\" is neither team of " + GameText(pool, game) + " nor \"tie\"");
}

ResultChange CorrectResult(FileSystem& files, const std::string& poolName, int game,
                           const std::string& given) {
  StoredPool opened = OpenAgreeingPool(files, poolName);
  const std::unique_ptr<PoolData>& before = opened.pool;
  ResultEntry corrected = ResultForGame(*before, game, given);
  int slot = 0;
  for (int g = 1; g <= before->gamesPlayed; ++g) {
    if (GameOfResult(*before, before->results[static_cast<size_t>(g)]) == game) slot = g;
  }
  if (slot == 0) {
    throw Refusal(poolName, GameText(*before, game) +
                                " has no stored result; results are entered in the module");
  }

  ResultChange change;
  change.game = game;
  change.before = DescribeResult(*before, before->results[static_cast<size_t>(slot)]);
  change.after = DescribeResult(*before, corrected);
  if (before->results[static_cast<size_t>(slot)] == corrected) {
    change.changed = false;
    return change;
  }
  auto after = std::make_unique<PoolData>(*before);
  after->results[static_cast<size_t>(slot)] = corrected;
  change.places = PlaceChanges(*before, *after);
  WriteStoredResults(files, *after);
  return change;
}

ResultChange UndoLastResult(FileSystem& files, const std::string& poolName) {
  StoredPool opened = OpenAgreeingPool(files, poolName);
  const std::unique_ptr<PoolData>& before = opened.pool;
  if (before->gamesPlayed == 0) throw Refusal(poolName, "no result is stored");
  const ResultEntry& last = before->results[static_cast<size_t>(before->gamesPlayed)];

  ResultChange change;
  change.game = GameOfResult(*before, last);
  change.before = DescribeResult(*before, last);
  auto after = std::make_unique<PoolData>(*before);
  after->results[static_cast<size_t>(after->gamesPlayed)] = {};
  --after->gamesPlayed;
  change.places = PlaceChanges(*before, *after);
  WriteStoredResults(files, *after);
  return change;
}

Rebuilt RebuildStandings(FileSystem& files, const std::string& poolName) {
  // .RES is read as far as it reads, whatever .CUR counts: the count is what is rebuilt.
  StoredPool opened = OpenPoolToChange(files, poolName, {.results = false}, location::kChangeLock);
  PoolData& pool = *opened.pool;
  PoolSnapshot& read = *opened.files;

  ResultRecords stored = ReadResultRecords(read, poolName);
  std::vector<Disagreement> problems = ResultDisagreements(pool, stored.records);
  if (!stored.problem.empty())
    problems.insert(problems.begin(), {poolName + ".RES", 0, stored.problem});
  if (!problems.empty()) {
    std::string message = "the stored results cannot be replayed; nothing was changed:";
    for (const Disagreement& problem : problems) message += "\n  " + DisagreementLine(problem);
    throw Refusal(poolName, message);
  }
  // Each record a different game of the pool, so there are at most gameCount of them.
  pool.gamesPlayed = static_cast<std::int16_t>(stored.records.size());
  for (size_t i = 0; i < stored.records.size(); ++i) pool.results[i + 1] = stored.records[i];

  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  PoolChange rewrite{poolName, {}};
  for (FileReplacement& file : StoredResultFiles(pool, *standings)) {
    if (file.name == poolName + ".RES") continue;
    bool same = file.goes ? !read.Exists(file.name)
                          : read.Exists(file.name) &&
                                read.ReadFile(file.name, location::kChangeReplace) == file.bytes;
    if (!same) rewrite.files.push_back(std::move(file));
  }
  Rebuilt rebuilt{pool.gamesPlayed, !rewrite.files.empty()};
  if (!rewrite.files.empty()) CommitPoolChange(files, rewrite, location::kChangeReplace);
  return rebuilt;
}

}  // namespace scorvane::weekops
