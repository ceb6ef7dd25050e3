#include "command/pool_change.h"

#include "command/damaged_pool.h"
#include "common/utf8.h"
#include "pool/pool_journal.h"
#include "pool/posix_file_system.h"

namespace scorvane::command {

namespace {

// Finds the pool and opens its folder; a pool's file that does not load, as the work reads it, is
// told naming the file in its folder.
template <typename Files>
void OnPool(const PoolLocation& location,
            const std::function<void(Files& files, const std::string& poolName)>& work) {
  const std::string name = FindPool(location);
  PosixFileSystem files = FolderFiles(location.folder);
  try {
    work(files, name);
  } catch (const PoolFileError& failure) {
    throw DamagedPoolFile(failure, name, location.folder);
  }
}

}  // namespace

void ChangePool(const PoolLocation& location,
                const std::function<void(FileSystem& files, const std::string& poolName)>& change) {
  OnPool(location, change);
}

void ReadPool(const PoolLocation& location,
              const std::function<void(FileReader& files, const std::string& poolName)>& read) {
  OnPool(location, read);
}

int GameNumber(const std::string& word) {
  if (word.empty() || word.size() > 2 ||
      word.find_first_not_of("0123456789") != std::string::npos) {
    throw CLI::ValidationError("GAME: a game number, not " + common::QuotedInput(word));
  }
  return std::stoi(word);
}

void AddReasonOption(CLI::App& subcommand, std::string& reason) {
  subcommand
      .add_option("--reason", reason,
                  "why the change is made, kept with it in the pool's journal (see history)")
      ->check([](const std::string& text) {
        return text.size() <= kMaxReasonBytes
                   ? std::string()
                   : "the reason is " + std::to_string(text.size()) + " bytes long; at most " +
                         std::to_string(kMaxReasonBytes);
      });
}

}  // namespace scorvane::command
