#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "pool/posix_file_system.h"
#include "serve/served_store.h"

namespace scorvane::serve {

// A page of the week for everyone: the week's page as export makes it, or its spreadsheet files.
struct WeekFile {
  std::string contentType;
  std::shared_ptr<const std::string> bytes;
};

// The week as the service shows it to everyone: before the pool exists, how many have picked
// (not what); once it exists, the week's page and spreadsheet files as export makes them, the
// picks of a game shown only once it locks (its kickoff, or the week's deadline), made again only
// when the pool changed (its journal tells) or a game locked since. Safe to use from several
// threads at once.
class WeekView {
 public:
  // The pool is looked for in `poolFolder` by `findPool` (its name, or nothing while there is
  // none yet).
  // With ties, the chances count a tie among the outcomes of every game left, as export --ties.
  WeekView(const ServedStore& store, PosixFileSystem& poolFolder,
           std::function<std::optional<std::string>()> findPool, bool withTies = false);

  // "/" and the spreadsheet files ("/OFFICE-standings.csv"); nothing for any other path.
  std::optional<WeekFile> File(const std::string& path, std::int64_t now);

 private:
  struct Made {
    std::string key;  // what the files were made from
    std::string poolName;
    std::vector<std::pair<std::string, WeekFile>> files;  // by path
  };
  std::string KeyNow(const std::optional<std::string>& poolName, std::int64_t now);
  std::shared_ptr<const Made> Make(const std::optional<std::string>& poolName, std::int64_t now,
                                   const std::string& key);

  const ServedStore& store_;
  PosixFileSystem& poolFolder_;
  std::function<std::optional<std::string>()> findPool_;
  bool withTies_;
  std::mutex making_;
  std::optional<std::string> poolName_;
  std::shared_ptr<const Made> made_;
};

}  // namespace scorvane::serve
