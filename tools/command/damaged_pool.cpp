#include "command/damaged_pool.h"

#include "base/error.h"
#include "pool/given_names.h"
#include "pool/pool_journal.h"
#include "pool/store_transaction.h"

namespace scorvane::command {

namespace {

// The --dir option that names the folder to a subcommand, nothing for the current one.
std::string DirOption(const std::string& folder) {
  return folder == "." ? std::string() : " --dir " + folder;
}

// A file that is there and reads, but does not hold what its layout asks for (or is missing, or
// larger than such a file can be); any other failure is the disk's.
bool IsDamage(int number) {
  return number == error::kFileNotFound || number == error::kValueOutOfRange ||
         number == error::kOverflow || number == error::kPastEndOfFile ||
         number == error::kOutOfMemory;
}

}  // namespace

std::string FileInFolder(const std::string& file, const std::string& folder) {
  return folder == "." ? file : folder + (folder.ends_with('/') ? "" : "/") + file;
}

std::string WhatToDoAbout(const std::string& file, const std::string& poolName,
                          const std::string& folder) {
  if (file == poolName + ".STA") {
    return "scorvane-pool rebuild" + DirOption(folder) + " writes it again from " + poolName +
           ".RES";
  }
  if (file == GivenNamesFileName(poolName)) {
    return "put back a copy of it from before the damage, or remove it: pages and forms then show "
           "the names as " +
           poolName + ".DAT holds them";
  }
  if (file == JournalFileName(poolName)) {
    return "it is not as the programs write it; move it aside (mv " + poolName + ".LOG " +
           poolName + ".LOG.bad): scorvane-pool check" + DirOption(folder) +
           " then agrees, and the next change starts a new journal";
  }
  if (file == kStoreMarker) {
    return "it records a change of the pool's files cut short; scorvane-pool check" +
           DirOption(folder) + " tells whether the files agree without it";
  }
  return "put back a copy of it from before the damage, or make the pool again with "
         "scorvane-pool create" +
         DirOption(folder) + " --name " + poolName +
         " --overwrite TEAMS.csv PICKS.csv and enter its results again";
}

Refusal DamagedPoolFile(const PoolFileError& failure, const std::string& poolName,
                        const std::string& folder) {
  std::string what = poolName + " cannot be opened: " + FileInFolder(failure.file(), folder) + " " +
                     failure.problem() + " (" + failure.what() + "); ";
  if (failure.number() == error::kAccessRefused) {
    what += "it must be a plain file that this user may read";
  } else if (!IsDamage(failure.number())) {
    what += "the disk failed while reading it: try again once the disk is sound";
  } else {
    what += WhatToDoAbout(failure.file(), poolName, folder);
  }
  return Refusal(what);
}

}  // namespace scorvane::command
