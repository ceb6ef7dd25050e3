#include "command/open_pool.h"

#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/refusal.h"
#include "command/damaged_pool.h"
#include "command/pool_command.h"
#include "command/pool_location.h"
#include "pool/pool_files.h"
#include "pool/stored_pool.h"
#include "setup/pool_setup.h"

namespace scorvane::command {

namespace {

// Writes TRANSFER for the pool opened, with the colours its .CUR record keeps.
void HandOver(FileSystem& files, StoredPool& opened) {
  PoolData& pool = *opened.pool;
  // The module names the files it reads after the pool of the .CUR record.
  if (opened.recordedName != pool.poolName) {
    throw Refusal(pool.poolName + " cannot be opened: " + pool.poolName + ".CUR names the pool " +
                  opened.recordedName + " (scorvane-pool rebuild writes it again)");
  }
  Colours colours = setup::KeptColours(pool.carriedText).value_or(kDefaultPoolColours);
  pool.screenForeground = static_cast<float>(colours.foreground);
  pool.screenBackground = static_cast<float>(colours.background);
  pool.screenBorder = static_cast<float>(colours.border);
  std::string transfer = TransferBytes(pool);
  try {
    // Whole or not at all, as every file of the folder is replaced: a crash while it is written
    // leaves the hand-over as it was, never cut.
    ReplaceWholeFiles(files, {{kTransferFile, transfer}}, std::nullopt,
                      location::kOpenWriteTransfer, location::kOpenWriteTransfer);
  } catch (const NumberedError&) {
    // A hand-over that failed must not send the module to the pool.
    try {
      if (files.Exists(kTransferFile)) files.Remove(kTransferFile, location::kOpenRemoveTransfer);
    } catch (const NumberedError&) {
    }
    throw;
  }
}

}  // namespace

int StartModuleOnPool(PosixFileSystem& files, const std::string& poolName,
                      const std::string& folder, const std::string& module,
                      CommandEnvironment& environment) {
  try {
    // The .STA totals are read too, so that a pool the module would fail on is refused here.
    StoredPool opened = OpenPoolToChange(files, poolName, {.totals = true}, location::kOpenLock);
    HandOver(files, opened);
  } catch (const PoolInUse& inUse) {
    throw Refusal(inUse.message() + "; nothing was written");
  } catch (const PoolFileError& failure) {
    // Told here as the one entry tells it, since create and demo start the module too.
    throw DamagedPoolFile(failure, poolName, folder);
  } catch (const Refusal& refusal) {
    throw Refusal(poolName + " cannot be opened: " + refusal.what());
  }
  // The lock is let go before the module starts, since the module takes it itself.
  environment.out.flush();
  return environment.startModule(module, files.descriptor());
}

void AddModuleOption(CLI::App& subcommand, std::string& modulePath) {
  subcommand
      .add_option("--module", modulePath,
                  "the module to start (default: scorvane beside this command, else on PATH)")
      ->type_name("PATH");
}

std::string ModuleToStart(const std::string& modulePath, const CommandEnvironment& environment) {
  const std::string module = modulePath.empty() ? environment.defaultModule() : modulePath;
  std::error_code failure;
  std::filesystem::path absolute = std::filesystem::absolute(module, failure);
  return failure ? module : absolute.lexically_normal().string();
}

}  // namespace scorvane::command
