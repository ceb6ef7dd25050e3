#include "command/pool_change.h"

#include "command/pool_command.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"
#include "weekops/week_pool.h"

namespace scorvane::command {

void ChangePool(const PoolLocation& location,
                const std::function<void(FileSystem& files, const std::string& poolName)>& change) {
  const std::string name = FindPool(location);
  InFolder folder(location.folder);
  PosixFileSystem files;
  try {
    change(files, name);
  } catch (const weekops::Refusal& refusal) {
    throw CommandFailure(name + ": " + refusal.what());
  } catch (const PoolInUse& inUse) {
    throw CommandFailure(inUse.message() + "; nothing was changed");
  }
}

}  // namespace scorvane::command
