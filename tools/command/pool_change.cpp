#include "command/pool_change.h"

#include "pool/posix_file_system.h"

namespace scorvane::command {

void ChangePool(const PoolLocation& location,
                const std::function<void(FileSystem& files, const std::string& poolName)>& change) {
  const std::string name = FindPool(location);
  InFolder folder(location.folder);
  PosixFileSystem files;
  change(files, name);
}

}  // namespace scorvane::command
