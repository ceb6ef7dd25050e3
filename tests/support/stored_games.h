#pragma once

#include <map>
#include <string>
#include <vector>

#include "pool/file_system.h"
#include "pool/memory_file_system.h"
#include "support/failing_file_system.h"
#include "support/pool_builder.h"

namespace scorvane::testing {

// A result as the operator enters it in the module: the team typed (for a tie, the team entered)
// and whether it was confirmed as a tie.
struct GameResult {
  int team = 0;
  bool tie = false;
};

// Stores the results into the pool's files as the module's results update does: the pool opened
// to change through the one path, then each game applied to the totals, the standings sorted and
// the files stored by the module's own store, one step each. Tests then read what a real week
// leaves behind.
void StoreGames(FileSystem& files, const std::string& poolName,
                const std::vector<GameResult>& games);

using Files = std::map<std::string, std::string>;

// The pool's files (TRANSFER and the journal left out) as the module leaves them after storing the
// results one after another: the oracle for what the week's operations must write; a pool from
// before the journal.
Files StoredByModule(const PoolBuilder& builder, const std::vector<GameResult>& results);

// The files without the pool's journal, whose lines carry the time they were written.
Files WithoutJournal(Files files, const std::string& poolName);

// Puts the files into a memory file system.
void PutFiles(MemoryFileSystem& into, const Files& files);
inline void PutFiles(FailingFileSystem& into, const Files& files) { PutFiles(into.disk(), files); }

// Results of games 1 to 12 of the largest pool (90 participants, 36 teams), which leave 6 games
// to play: the first team wins, the second in every third game.
std::vector<GameResult> TwelveOfEighteenGames();

}  // namespace scorvane::testing
