#include "pool/stored_pool.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/refusal.h"

namespace scorvane {

namespace {

// The files a reader of the pool reads.
std::vector<std::string> SnapshotFileNames(const std::string& poolName) {
  return {poolName + ".CUR",         poolName + ".DAT",          poolName + ".RES",
          poolName + ".STA",         TiebreakFileName(poolName), GivenNamesFileName(poolName),
          KickoffFileName(poolName), JournalFileName(poolName),  EarlierJournalFileName(poolName)};
}

// The most bytes read of a file of the pool: a journal as much as a writer reads of it, since a
// change takes the journal from the reading made under the lock; any other file as much as a
// pool's file can hold.
size_t MostBytesRead(const std::string& poolName, const std::string& name) {
  if (name == JournalFileName(poolName)) return kMaxJournalBytesToChange;
  if (name == EarlierJournalFileName(poolName)) return kMaxJournalBytes;
  return kMaxPoolFileBytes;
}

// A store renames its copies within milliseconds, so two readings in a row agree within a few
// tries; a folder whose files change at every pair of readings, this many times, is refused.
constexpr int kMostReadings = 50;
constexpr std::chrono::milliseconds kPauseBetweenReadings{10};

}  // namespace

std::vector<std::string> PoolFileNames(const std::string& poolName) {
  return {poolName + ".DAT",
          poolName + ".CUR",
          poolName + ".RES",
          poolName + ".STA",
          kTransferFile,
          TiebreakFileName(poolName),
          GivenNamesFileName(poolName),
          KickoffFileName(poolName),
          JournalFileName(poolName),
          EarlierJournalFileName(poolName)};
}

void FinishCutStore(FileSystem& folder, const std::string& poolName) {
  RecoverInterruptedStore(folder, PoolFileNames(poolName));
}

PoolSnapshot::Reading PoolSnapshot::ReadOnce(FileReader& folder, const std::string& poolName) {
  auto readOne = [&](const std::string& name, const std::string& from) {
    Read read;
    if (!folder.Exists(from)) {
      read.error = error::kFileNotFound;
      read.detail = name;
      return read;
    }
    try {
      read.bytes =
          folder.ReadFileUpTo(from, MostBytesRead(poolName, name), location::kSnapshotRead);
    } catch (const NumberedError& failure) {
      read.error = failure.number();
      read.detail = failure.detail();
    }
    return read;
  };
  Reading reading;
  // The marker first: from the moment it is whole the store counts as done, and its copies stand
  // for the files until they are renamed.
  Read marker = readOne(kStoreMarker, kStoreMarker);
  std::optional<WholeMarker> done;
  if (marker.error == 0) done = ReadWholeMarker(marker.bytes);
  for (const std::string& name : SnapshotFileNames(poolName)) {
    Read& read = reading[name];
    if (done && std::ranges::find(done->gone, name) != done->gone.end()) {
      read.error = error::kFileNotFound;
      read.detail = name;
    } else if (done && std::ranges::find(done->replaced, name) != done->replaced.end()) {
      // A copy gone meanwhile was renamed over its file, which now holds the same bytes.
      read = readOne(name, name + kCopySuffix);
      if (read.error == error::kFileNotFound) read = readOne(name, name);
    } else {
      read = readOne(name, name);
    }
  }
  // The marker is only how the files are read: the pool read through it is the pool after the
  // store, and a reading made as it goes agrees with one made before. A reading that mixed files
  // of before and after differs from the next, whole one in a file the store changed.
  return reading;
}

std::unique_ptr<PoolSnapshot> PoolSnapshot::ReadFrom(FileReader& folder,
                                                     const std::string& poolName, bool locked) {
  auto snapshot = std::unique_ptr<PoolSnapshot>(new PoolSnapshot());
  snapshot->poolName_ = poolName;
  Reading last = ReadOnce(folder, poolName);
  for (int readings = 2; !locked; ++readings) {
    Reading next = ReadOnce(folder, poolName);
    if (next == last) break;
    if (readings == kMostReadings) {
      throw Refusal(poolName + "'s files changed at each of " + std::to_string(kMostReadings) +
                    " readings: another program is changing them; try again");
    }
    // A store is under way: let it end, then read twice again, one reading right after the
    // other, since a writer that stores more often than the pause would change the files between
    // two readings taken across it, every time.
    std::this_thread::sleep_for(kPauseBetweenReadings);
    last = ReadOnce(folder, poolName);
  }
  snapshot->read_ = std::move(last);
  return snapshot;
}

std::string PoolSnapshot::ReadFile(const std::string& name, int location) {
  auto it = read_.find(name);
  if (it == read_.end()) RaiseError(error::kFileNotFound, location, name);
  if (it->second.error != 0) RaiseError(it->second.error, location, it->second.detail);
  return it->second.bytes;
}

bool PoolSnapshot::Exists(const std::string& name) {
  auto it = read_.find(name);
  return it != read_.end() && it->second.error != error::kFileNotFound;
}

std::unique_ptr<PoolSnapshot> ReadPoolFiles(FileReader& folder, const std::string& poolName) {
  return PoolSnapshot::ReadFrom(folder, poolName, false);
}

std::unique_ptr<PoolSnapshot> LockPoolFiles(FileSystem& folder, const std::string& poolName,
                                            int lockLocation) {
  PoolLock lock = LockPool(folder, poolName, lockLocation);
  try {
    FinishCutStore(folder, poolName);
  } catch (const NumberedError& failure) {
    throw PoolFileError(kStoreMarker, failure);
  }
  std::unique_ptr<PoolSnapshot> snapshot = PoolSnapshot::ReadFrom(folder, poolName, true);
  snapshot->lock_ = std::move(lock);
  return snapshot;
}

StoredPool LoadPool(std::unique_ptr<PoolSnapshot> files, const PoolReading& reading) {
  StoredPool stored;
  const std::string name = files->poolName();
  stored.pool = std::make_unique<PoolData>();
  stored.totals = std::make_unique<StandingsTable>();
  PoolData& pool = *stored.pool;
  if (reading.results) {
    stored.recordedName = LoadStoredPool(*files, name, PoolNaming::kAsAsked, pool);
    std::vector<ResultEntry> records(pool.results.begin() + 1,
                                     pool.results.begin() + 1 + pool.gamesPlayed);
    std::vector<ResultProblem> problems = ResultRecordProblems(pool, records);
    if (!problems.empty()) {
      throw Refusal(name + ".RES record " + std::to_string(problems.front().record) + ": " +
                    problems.front().what);
    }
  } else {
    stored.recordedName = LoadStoredPicks(*files, name, PoolNaming::kAsAsked, pool);
  }
  if (reading.totals && pool.gamesPlayed > 0) {
    LoadStandingsFile(*files, pool, *stored.totals, reading.order);
  }
  if (reading.tiebreaker) {
    stored.tiebreaker = LoadTiebreaker(*files, name, pool.participantCount);
  }
  if (reading.givenNames) {
    stored.givenNames = LoadGivenNames(*files, name, pool.teamCount, pool.participantCount);
  }
  if (reading.kickoffs) {
    stored.kickoffs = LoadKickoffs(*files, name, GameCount(pool.teamCount));
  }
  stored.files = std::move(files);
  return stored;
}

StoredPool OpenPoolToRead(FileReader& folder, const std::string& poolName,
                          const PoolReading& reading) {
  return LoadPool(ReadPoolFiles(folder, poolName), reading);
}

StoredPool OpenPoolToChange(FileSystem& folder, const std::string& poolName,
                            const PoolReading& reading, int lockLocation) {
  return LoadPool(LockPoolFiles(folder, poolName, lockLocation), reading);
}

std::vector<ResultProblem> ResultRecordProblems(const PoolData& pool,
                                                const std::vector<ResultEntry>& records) {
  std::vector<ResultProblem> problems;
  std::array<int, kMaxGames + 1> recordOfGame{};
  for (size_t i = 0; i < records.size(); ++i) {
    const ResultEntry& entry = records[i];
    const int k = static_cast<int>(i) + 1;
    if (entry.resultKind != kResultWon && entry.resultKind != kResultTied) {
      problems.push_back({k, "result kind " + std::to_string(entry.resultKind) + " is neither " +
                                 std::to_string(kResultWon) + " (won) nor " +
                                 std::to_string(kResultTied) + " (tied)"});
    }
    int game = GameOfResult(pool, entry);
    if (game == 0) {
      problems.push_back({k, "teams " + std::to_string(entry.winningTeam) + " and " +
                                 std::to_string(entry.losingTeam) + " are not a game of the pool"});
    } else if (recordOfGame[static_cast<size_t>(game)] != 0) {
      problems.push_back({k, "game " + std::to_string(game) + " already has its result in record " +
                                 std::to_string(recordOfGame[static_cast<size_t>(game)])});
    } else {
      recordOfGame[static_cast<size_t>(game)] = k;
    }
  }
  return problems;
}

std::vector<FileReplacement> StoredResultFiles(const PoolData& pool,
                                               const StandingsTable& standings) {
  const std::string& name = pool.poolName;
  if (pool.gamesPlayed == 0) {
    return {FileRemoval(name + ".RES"),
            FileRemoval(name + ".STA"),
            {name + ".CUR", CurrentRecordBytes(pool)}};
  }
  return {{name + ".RES", ResultsFileBytes(pool)},
          {name + ".STA", StandingsFileBytes(pool, standings)},
          {name + ".CUR", CurrentRecordBytes(pool)}};
}

namespace {

// The stored results as .RES's bytes hold them, or nothing when they do not read as records.
std::optional<std::vector<ResultEntry>> ResultsOfBytes(const std::string& bytes) {
  try {
    return ResultRecords(bytes, location::kJournalResults);
  } catch (const NumberedError&) {
    return std::nullopt;
  }
}

// The stored results once the change is made: the .RES it writes, none when .RES goes, else the
// .RES the change leaves, as `read` holds it.
std::optional<std::vector<ResultEntry>> ResultsAfter(FileReader& read, const PoolChange& change) {
  if (change.results) return change.results;
  const std::string resultsFile = change.poolName + ".RES";
  for (const FileReplacement& file : change.files) {
    if (file.name != resultsFile) continue;
    if (file.goes) return std::vector<ResultEntry>{};
    return ResultsOfBytes(file.bytes);
  }
  if (!read.Exists(resultsFile)) return std::vector<ResultEntry>{};
  try {
    return ResultsOfBytes(read.ReadFile(resultsFile, location::kJournalResults));
  } catch (const NumberedError&) {
    return std::nullopt;
  }
}

// The change as one step, the journal (and, where the change does not give them, the results
// after it) taken from `read`: the pool's files as the change read them, or the folder itself.
void Commit(FileSystem& folder, FileReader& read, const PoolChange& change, int location) {
  const std::optional<std::vector<ResultEntry>> results = ResultsAfter(read, change);
  std::vector<JournalEntry> entries{EntryMadeNow(change.journal, results)};
  for (const JournalNote& note : change.moreJournal) entries.push_back(EntryMadeNow(note, results));
  JournalFiles journal =
      JournalWithEntries(JournalBytesToChange(read, change.poolName), entries,
                         [&] { return EarlierJournalBytes(read, change.poolName); });
  std::vector<FileReplacement> files = change.files;
  if (journal.earlier) {
    files.push_back({EarlierJournalFileName(change.poolName), std::move(*journal.earlier)});
  }
  files.push_back({JournalFileName(change.poolName), std::move(journal.journal)});
  ReplaceFiles(folder, files, location);
}

}  // namespace

std::vector<ResultEntry> StoredResults(const PoolData& pool) {
  const int stored = std::clamp<int>(pool.gamesPlayed, 0, kMaxGames);
  return {pool.results.begin() + 1, pool.results.begin() + 1 + stored};
}

void CommitPoolChange(FileSystem& folder, const PoolChange& change, int location) {
  Commit(folder, folder, change, location);
}

void CommitPoolChange(FileSystem& folder, PoolSnapshot& opened, const PoolChange& change,
                      int location) {
  Commit(folder, opened, change, location);
}

}  // namespace scorvane
