#include "app/start_up.h"

#include "pool/pool_files.h"
#include "pool/store_transaction.h"

namespace scorvane {

namespace {
constexpr int kLocationDeleteTransfer = 1201;
}

void StartUp(Program& program) {
  Console& console = program.console;
  PoolData& pool = program.pool;

  LoadTransfer(program.files, pool);
  console.SetPoolColours({RoundHalfEven(pool.screenForeground),
                          RoundHalfEven(pool.screenBackground), RoundHalfEven(pool.screenBorder)});
  console.UsePoolColours();
  console.Clear();
  console.Locate(6, 28);
  console.PrintLine("One moment please...");
  console.Locate(9, 28);
  console.PrintLine("LOADING " + pool.poolName + " POOL DATA");
  console.Show();
  program.files.Remove(kTransferFile, kLocationDeleteTransfer);

  RecoverInterruptedStore(program.files,
                          {pool.poolName + ".CUR", pool.poolName + ".RES", pool.poolName + ".STA"});
  LoadCurrent(program.files, pool);
  LoadDat(program.files, pool);
  if (pool.gamesPlayed > 0) LoadResults(program.files, pool);
}

}  // namespace scorvane
