#include "command/open_pool.h"

#include <functional>
#include <memory>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/refusal.h"
#include "command/pool_command.h"
#include "pool/pool_data.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "pool/store_transaction.h"
#include "setup/pool_setup.h"

namespace scorvane::command {

namespace {

// What a loader's error says about the file it was reading.
std::string WhatIsWrong(const NumberedError& failure) {
  switch (failure.number()) {
    case error::kFileNotFound:
      return "is missing";
    case error::kPastEndOfFile:
      return "ends before its last record";
    case error::kOverflow:
      return "holds a number beyond -32768 to 32767";
    case error::kValueOutOfRange:
      return "holds a count, team or participant outside the pool";
    case error::kAccessRefused:
      return "cannot be read here (access refused, or not a plain file name)";
    default:
      return "cannot be read";
  }
}

// Runs one loader; its failure becomes a refusal naming the pool's file.
void Load(const std::string& poolName, const std::string& file, const std::function<void()>& load) {
  try {
    load();
  } catch (const NumberedError& failure) {
    throw Refusal(poolName + " cannot be opened: " + file + " " + WhatIsWrong(failure) + " (" +
                  failure.what() + ")");
  }
}

}  // namespace

Colours PrepareOpen(FileSystem& files, const std::string& poolName) {
  const std::string current = poolName + ".CUR";
  Load(poolName, kStoreMarker, [&] {
    RecoverInterruptedStore(files, {current, poolName + ".RES", poolName + ".STA"});
  });

  auto pool = std::make_unique<PoolData>();
  auto totals = std::make_unique<StandingsTable>();
  pool->poolName = poolName;
  Load(poolName, current, [&] { LoadCurrent(files, *pool); });
  // The .CUR record names the pool whose other files the module reads.
  const std::string& name = pool->poolName;
  Load(poolName, name + ".DAT", [&] { LoadDat(files, *pool); });
  if (pool->gamesPlayed > 0) {
    Load(poolName, name + ".RES", [&] { LoadResults(files, *pool); });
    Load(poolName, name + ".STA",
         [&] { LoadStandingsFile(files, *pool, *totals, StandingsOrder::kKeep); });
  }

  Colours colours = setup::KeptColours(pool->carriedText).value_or(kDefaultPoolColours);
  pool->poolName = poolName;  // TRANSFER names the pool whose .CUR the module reads first
  pool->screenForeground = static_cast<float>(colours.foreground);
  pool->screenBackground = static_cast<float>(colours.background);
  pool->screenBorder = static_cast<float>(colours.border);
  std::string transfer = TransferBytes(*pool);
  try {
    files.WriteFileDurably(kTransferFile, transfer, location::kOpenWriteTransfer);
  } catch (const NumberedError&) {
    // A partly written hand-over must not send the module to the pool.
    try {
      if (files.Exists(kTransferFile)) files.Remove(kTransferFile, location::kOpenRemoveTransfer);
    } catch (const NumberedError&) {
    }
    throw;
  }
  return colours;
}

int StartModuleOnPool(FileSystem& files, const std::string& poolName, const std::string& module,
                      CommandEnvironment& environment) {
  {
    PoolLock lock = TryLockPool(files, location::kOpenLock);
    if (!lock.held()) throw Refusal(PoolInUseMessage(poolName) + "; nothing was written");
    PrepareOpen(files, poolName);
  }
  // The lock is let go before the module starts, since the module takes it itself.
  environment.out.flush();
  return environment.startModule(module);
}

}  // namespace scorvane::command
