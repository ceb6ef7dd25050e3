#include "app/start_up.h"

#include "base/error_locations.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"

namespace scorvane {

PoolLock StartUp(Program& program) {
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
  // Before anything is deleted or changed: a second program on the pool leaves it as it found it.
  PoolLock lock = LockPool(program.files, pool.poolName, location::kStartUpLock);
  program.files.Remove(kTransferFile, location::kStartUpDeleteTransfer);

  const std::string name = pool.poolName;
  FinishCutStore(program.files, name);
  // The module reads the files of the pool its .CUR record names, as every reader of it does.
  LoadStoredPool(program.files, name, PoolNaming::kAsRecorded, pool);
  return lock;
}

}  // namespace scorvane
