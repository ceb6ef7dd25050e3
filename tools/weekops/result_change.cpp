#include "weekops/result_change.h"

#include <algorithm>
#include <memory>

#include "base/cp437.h"
#include "base/error_locations.h"
#include "common/team_named.h"
#include "common/text.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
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

// Before a writer reads the pool: a replacement of its files that a crash cut short is
// completed (or its copies removed), as the module's start-up does.
void FinishInterruptedStore(FileSystem& files, const std::string& poolName) {
  RecoverInterruptedStore(files, {poolName + ".CUR", poolName + ".RES", poolName + ".STA"});
}

// Loads the pool and refuses it unless its files agree: only then are they what the module wrote
// and can be written again as it would write them.
std::unique_ptr<PoolData> LoadAgreeingPool(FileSystem& files, const std::string& poolName) {
  std::vector<Disagreement> found = CheckPool(files, poolName);
  if (!found.empty()) {
    std::string message = "the pool's files disagree; nothing was changed:";
    for (const Disagreement& disagreement : found)
      message += "\n  " + DisagreementLine(disagreement);
    throw Refusal(poolName, message);
  }
  return LoadWeekPool(files, poolName);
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

// The files the module leaves for the pool's stored results: .RES, .STA and .CUR as it writes
// them after storing the last of them; with no result stored, only .CUR, as set-up leaves it.
std::vector<FileReplacement> StoredFiles(const PoolData& pool) {
  if (pool.gamesPlayed == 0) {
    return {FileRemoval(pool.poolName + ".RES"),
            FileRemoval(pool.poolName + ".STA"),
            {pool.poolName + ".CUR", CurrentRecordBytes(pool)}};
  }
  std::unique_ptr<StandingsTable> standings = ReplayStandings(pool, pool.gamesPlayed);
  return {{pool.poolName + ".RES", ResultsFileBytes(pool)},
          {pool.poolName + ".STA", StandingsFileBytes(pool, *standings)},
          {pool.poolName + ".CUR", CurrentRecordBytes(pool)}};
}

void WriteStoredResults(FileSystem& files, const PoolData& pool) {
  ReplaceFiles(files, StoredFiles(pool), location::kChangeReplace);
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
  PoolLock lock = LockPool(files, poolName, location::kChangeLock);
  FinishInterruptedStore(files, poolName);
  std::unique_ptr<PoolData> before = LoadAgreeingPool(files, poolName);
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
  PoolLock lock = LockPool(files, poolName, location::kChangeLock);
  FinishInterruptedStore(files, poolName);
  std::unique_ptr<PoolData> before = LoadAgreeingPool(files, poolName);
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
  PoolLock lock = LockPool(files, poolName, location::kChangeLock);
  FinishInterruptedStore(files, poolName);
  auto pool = std::make_unique<PoolData>();
  pool->poolName = poolName;
  LoadCurrent(files, *pool);
  // The record names the pool of its own file again, so the module reads these files.
  pool->poolName = poolName;
  LoadDat(files, *pool);

  ResultRecords read = ReadResultRecords(files, pool->poolName);
  std::vector<Disagreement> problems = ResultRecordProblems(*pool, read.records);
  if (!read.problem.empty())
    problems.insert(problems.begin(), {pool->poolName + ".RES", 0, read.problem});
  if (!problems.empty()) {
    std::string message = "the stored results cannot be replayed; nothing was changed:";
    for (const Disagreement& problem : problems) message += "\n  " + DisagreementLine(problem);
    throw Refusal(poolName, message);
  }
  // Each record a different game of the pool, so there are at most gameCount of them.
  pool->gamesPlayed = static_cast<std::int16_t>(read.records.size());
  for (size_t i = 0; i < read.records.size(); ++i) pool->results[i + 1] = read.records[i];

  std::vector<FileReplacement> rewritten;
  for (FileReplacement& file : StoredFiles(*pool)) {
    if (file.name == pool->poolName + ".RES") continue;
    bool same = file.goes ? !files.Exists(file.name)
                          : files.Exists(file.name) &&
                                files.ReadFile(file.name, location::kChangeReplace) == file.bytes;
    if (!same) {
      rewritten.push_back(std::move(file));
    }
  }
  Rebuilt rebuilt{pool->gamesPlayed, !rewritten.empty()};
  if (!rewritten.empty()) ReplaceFiles(files, rewritten, location::kChangeReplace);
  return rebuilt;
}

}  // namespace scorvane::weekops
