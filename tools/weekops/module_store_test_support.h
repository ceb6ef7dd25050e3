#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/start_up.h"
#include "results/results_update.h"
#include "support/pool_builder.h"
#include "support/test_program.h"

namespace scorvane::weekops::testing {

using Files = std::map<std::string, std::string>;

// A result as the operator enters it in the module: the team typed and whether it was confirmed
// as a tie.
struct Entered {
  int team;
  bool tie = false;
};

// The pool's files as the module itself leaves them after storing the results one after another
// through its results update, on the headless terminal: the oracle for what the week's
// operations must write.
inline Files StoredByModule(const scorvane::testing::PoolBuilder& builder,
                            const std::vector<Entered>& results) {
  scorvane::testing::TestProgram module;
  builder.WriteTo(module.files);
  StartUp(module.program);
  for (const Entered& result : results) {
    module.terminal.TypeLine("HOYBSZC");
    module.terminal.TypeLine(std::to_string(result.team));
    module.terminal.TypeLine(result.tie ? "TIE" : "Y");
    // After the pool's last game the module asks nothing more.
    if (module.program.pool.gamesPlayed + 1 < builder.gameCount()) module.terminal.TypeLine("N");
    RunResultsUpdate(module.program);
  }
  EXPECT_EQ(module.program.pool.gamesPlayed, static_cast<int>(results.size()))
      << "the module refused a result of the sequence";
  Files files = module.files.files();
  files.erase("TRANSFER");
  return files;
}

// Puts the files into a memory file system.
inline void PutFiles(MemoryFileSystem& into, const Files& files) {
  for (const auto& [name, bytes] : files) into.Put(name, bytes);
}

}  // namespace scorvane::weekops::testing
