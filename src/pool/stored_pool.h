#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "pool/given_names.h"
#include "pool/kickoff_file.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/pool_journal.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "pool/tiebreak_file.h"

namespace scorvane {

// A stored pool, one path for every program that opens one: the list of its files, its files read
// for a reader or, under the pool's lock, for a writer, the one sequence that loads them, the check
// that its results are games of the pool, and the one step that changes them.

// The files of the pool named poolName, the one list of them: .DAT, .CUR, .RES, .STA, the hand-over
// file TRANSFER, the front end's NAME.TIE, NAME.NAM and NAME.TIM and the journal NAME.LOG with
// its earlier lines NAME.LOG.1 (which the module never reads). A store cut short may have left a
// copy of any of them; FinishCutStore finishes or undoes it.
std::vector<std::string> PoolFileNames(const std::string& poolName);

// For a program that holds the pool's lock: completes a replacement of the pool's files that a
// crash cut short, or removes the copies it left (store_transaction.h).
void FinishCutStore(FileSystem& folder, const std::string& poolName);

// A pool's own files (.CUR, .DAT, .RES, .STA, .TIE, .NAM, .TIM) as one program read them, as the
// reading half of a file system: the loaders read from it as from the folder, and nothing writes
// through it. The files are wholly as before or wholly as after any store another program makes
// meanwhile, never some of each: they are read until two readings in a row find them the same, and
// where a whole marker shows a store counted as done but not yet wholly renamed, they are read as
// it leaves them (each copy in place of its file, each file that goes missing), as the next writer
// will complete it. A file larger than a pool's file can be is not read (error 7), a journal larger
// than a writer reads of it (kMaxJournalBytesToChange) likewise. A file that was
// missing or could not be read fails here, when read, with what failed there. Opened to change, it
// also holds the pool's lock for as long as it lives.
class PoolSnapshot : public FileReader {
 public:
  const std::string& poolName() const { return poolName_; }
  bool locked() const { return lock_.held(); }

  std::string ReadFile(const std::string& name, int location) override;
  bool Exists(const std::string& name) override;

 private:
  friend std::unique_ptr<PoolSnapshot> ReadPoolFiles(FileReader&, const std::string&);
  friend std::unique_ptr<PoolSnapshot> LockPoolFiles(FileSystem&, const std::string&, int);

  // What reading one file gave: its bytes, or the error it failed with (53 when it was missing).
  struct Read {
    std::string bytes;
    int error = 0;
    std::string detail;
    bool operator==(const Read&) const = default;
  };
  using Reading = std::map<std::string, Read>;
  static Reading ReadOnce(FileReader& folder, const std::string& poolName);
  // Without the lock, the files are read until two readings agree; under it nothing else changes
  // them, and one reading is the pool.
  static std::unique_ptr<PoolSnapshot> ReadFrom(FileReader& folder, const std::string& poolName,
                                                bool locked);

  std::string poolName_;
  Reading read_;
  PoolLock lock_;
};

// The pool's files read, for a program that only reads them; nothing is written.
std::unique_ptr<PoolSnapshot> ReadPoolFiles(FileReader& folder, const std::string& poolName);
// The pool's files read for a program that changes them: the pool's lock taken (PoolInUse while
// another program has it), then a store cut short finished or undone, then the files read.
std::unique_ptr<PoolSnapshot> LockPoolFiles(FileSystem& folder, const std::string& poolName,
                                            int lockLocation);

// What a program loads of a stored pool beyond .CUR and .DAT.
struct PoolReading {
  bool results = true;  // the gamesPlayed records of .RES, each a game of the pool
  bool totals = false;  // the .STA totals (all 0 before the first game)
  StandingsOrder order = StandingsOrder::kKeep;  // with totals: whether .STA's order is taken
  bool tiebreaker = false;                       // NAME.TIE, when the pool has one
  bool givenNames = false;                       // NAME.NAM, when the pool has one
  bool kickoffs = false;                         // NAME.TIM, when the pool has one
};

// A stored pool as one program opened it.
struct StoredPool {
  std::unique_ptr<PoolSnapshot> files;  // what was read; holds the lock when opened to change
  std::unique_ptr<PoolData> pool;       // pool->poolName is the name the pool was opened by
  std::unique_ptr<StandingsTable> totals;
  std::optional<Tiebreaker> tiebreaker;
  std::optional<GivenNames> givenNames;  // the names as given, for the pages and messages
  std::optional<Kickoffs> kickoffs;
  std::string recordedName;  // the pool name the .CUR record holds
};

// Loads the pool from its files read, in the one sequence (LoadStoredPool, every file named after
// the pool asked for), then what `reading` asks for. Throws PoolFileError naming the file that does
// not load, and Refusal naming the .RES record when the stored results are not games of the pool
// ("OFFICE.RES record 2: game 1 already has its result in record 1").
StoredPool LoadPool(std::unique_ptr<PoolSnapshot> files, const PoolReading& reading);
// ReadPoolFiles, then LoadPool.
StoredPool OpenPoolToRead(FileReader& folder, const std::string& poolName,
                          const PoolReading& reading);
// LockPoolFiles, then LoadPool.
StoredPool OpenPoolToChange(FileSystem& folder, const std::string& poolName,
                            const PoolReading& reading, int lockLocation);

// One stored result that is not a game of the pool: its record (from 1) and what is wrong.
struct ResultProblem {
  int record = 0;
  std::string what;
  bool operator==(const ResultProblem&) const = default;
};

// The check of .RES records, record by record: each a game of the pool (a team and its opponent,
// both of the pool's teams), a win or a tie, and no game with a second result.
std::vector<ResultProblem> ResultRecordProblems(const PoolData& pool,
                                                const std::vector<ResultEntry>& records);

// The files that storing the pool's results replaces: .RES with ResultLog entries 1 to
// gamesPlayed, .STA with the totals in standings order and .CUR, named after pool.poolName; with
// no game stored, .RES and .STA go and .CUR stays, as set-up leaves a pool.
std::vector<FileReplacement> StoredResultFiles(const PoolData& pool,
                                               const StandingsTable& standings);

// One change of a pool's files. Every program that changes a pool (the module's store of a game,
// set-up, correct, undo, rebuild, tiebreak) makes it through CommitPoolChange, so that what goes
// with every change joins its one step in one place.
struct PoolChange {
  std::string poolName;
  std::vector<FileReplacement> files;  // replaced (or removed) in this order
  JournalNote journal;                 // what the change's line in the journal tells
  // The stored results after the change, when the change makes them (StoredResults of the pool it
  // writes); otherwise the journal takes them from the .RES the change writes or leaves.
  std::optional<std::vector<ResultEntry>> results = std::nullopt;
  // The lines of further changes made in the same step (the served picks of several participants
  // entered together), each its own line after `journal`'s, with the same results after them.
  std::vector<JournalNote> moreJournal = {};
};

// ResultLog entries 1 to gamesPlayed: the results .RES holds once the pool is stored.
std::vector<ResultEntry> StoredResults(const PoolData& pool);

// Makes the change as one step (ReplaceFiles), the journal among its files: NAME.LOG as it was
// with the change's line added (pool_journal.h), the time, the user and the stored results after
// the change filled in; when it is full, its oldest lines move to NAME.LOG.1 in the same step. A
// journal that cannot be read fails the change before anything is written. The caller holds the
// pool's lock; this form, for a change made without reading the pool's files (the module's store,
// set-up), reads the journal from the folder.
// (The lines of moreJournal follow the change's own, alike.)
void CommitPoolChange(FileSystem& folder, const PoolChange& change, int location);
// The same for a change made on the pool as opened to change it: the journal (and .RES, for the
// results after a change that leaves it) is taken as `opened` read it under the lock, not read
// again.
void CommitPoolChange(FileSystem& folder, PoolSnapshot& opened, const PoolChange& change,
                      int location);

}  // namespace scorvane
