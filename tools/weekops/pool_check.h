#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "pool/pool_data.h"
#include "pool/stored_pool.h"

namespace scorvane::weekops {

// One way in which a pool's files disagree: the file, the record (from 1; 0 for the file as a
// whole) and what is wrong, in the operator's words.
struct Disagreement {
  std::string file;
  int record = 0;
  std::string what;
  // Whether scorvane-pool rebuild mends it (it writes .STA and .CUR from .DAT and whole .RES
  // records of the pool's games); a file that does not load, or stored results that are not
  // whole, need a copy from before the damage.
  bool rebuildMends = true;
  bool operator==(const Disagreement&) const = default;
};

// The pool's .RES, whether it is there, and its records as far as they read
// (ReadResultRecordsAsFarAsTheyGo).
struct ResultsFileRead {
  bool exists = false;
  std::vector<ResultEntry> records;
  std::string problem;  // empty when the whole file read as records: where the reading stopped
};
ResultsFileRead ReadResultsFile(FileReader& files, const std::string& poolName);

// The check of the records themselves (ResultRecordProblems), as disagreements of .RES.
std::vector<Disagreement> ResultDisagreements(const PoolData& pool,
                                              const std::vector<ResultEntry>& records);

// "OFFICE.RES record 2: ..." or "OFFICE.RES: ...".
std::string DisagreementLine(const Disagreement& disagreement);

// Reads the pool's files and lists where they disagree, nothing when they agree:
//   - no replacement of the files may be left cut short (the store's marker);
//   - .CUR and .DAT must load as the module loads them (nothing else is checked when not);
//   - .CUR's gamesPlayed must be at most the pool's game count and equal the number of .RES
//     records (no .RES at all when no game is stored), each record three integers;
//   - each .RES record must be a game of the pool (a team and its opponent, a win or a tie) and
//     no game may have two records;
//   - .STA must hold, record by record, the totals and the order that the module reaches by
//     applying the stored results in their order from zero totals.
// Writes nothing.
std::vector<Disagreement> CheckPool(PoolSnapshot& files);

// The check with what it loaded, so that a writer that goes on once the files agree loads them
// only once: the pool (nothing when .CUR or .DAT does not load; its ResultLog the .RES records as
// far as they read) and, when the stored results are whole, the standings they give, applied in
// their order from zero totals (which .STA holds when the files agree).
struct CheckedPool {
  std::vector<Disagreement> disagreements;
  // The failure of .CUR or .DAT when one does not load (also among the disagreements): a writer
  // refuses the pool with it as every reader does.
  std::optional<PoolFileError> unloaded;
  std::unique_ptr<PoolData> pool;
  std::unique_ptr<StandingsTable> standings;
};
CheckedPool CheckAndLoadPool(PoolSnapshot& files);
// The same over the pool's files read from the folder (ReadPoolFiles).
std::vector<Disagreement> CheckPool(FileReader& folder, const std::string& poolName);

// Where the pool's journal (pool/pool_journal.h) disagrees with the pool, nothing when it agrees:
// it must read (a line that does not is told with its number), and the stored results its last
// change leaves must be those .RES holds (else the pool was changed without the journal: by hand,
// or by a program that does not keep it). A pool without a journal agrees: it starts one at its
// next change. Writes nothing.
std::vector<Disagreement> JournalDisagreements(FileReader& files, const std::string& poolName);

// Where the names as given (pool/given_names.h) disagree with the pool: NAME.NAM must read and fit
// the pool, and each name in it must be one whose spelling .DAT holds (a name changed in .DAT by
// hand shows as .DAT has it, and is told here). A pool without the file agrees: it was set up
// before it. rebuild mends neither. Writes nothing.
std::vector<Disagreement> GivenNamesDisagreements(FileReader& files, const PoolData& pool);

}  // namespace scorvane::weekops
