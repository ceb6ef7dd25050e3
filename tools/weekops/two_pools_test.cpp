#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <latch>
#include <sstream>
#include <string>
#include <thread>

#include "pool/memory_file_system.h"
#include "pool/pool_journal.h"
#include "pool/posix_file_system.h"
#include "support/stored_games.h"
#include "support/temporary_folder.h"
#include "weekops/result_change.h"

namespace scorvane::weekops {
namespace {

namespace fs = std::filesystem;
using scorvane::testing::Files;
using scorvane::testing::PoolBuilder;

// Two pools of their own folders, each changed by a week of changes: every game stored by the
// module's store, one change each, the game before corrected after every third, and the last two
// undone at the end.
class TwoPoolsTest : public scorvane::testing::TemporaryFolderTest {
 protected:
  static PoolBuilder Office() { return PoolBuilder(); }
  static PoolBuilder Home() {
    PoolBuilder pool;
    pool.name = "HOME";
    pool.teams = 36;
    pool.participants = 90;
    return pool;
  }

  void Lay(const fs::path& folder, const PoolBuilder& builder) {
    fs::create_directory(folder);
    MemoryFileSystem built;
    builder.WriteTo(built);
    for (const auto& [name, bytes] : built.files()) std::ofstream(folder / name) << bytes;
  }

  static void ChangeTheWeek(const fs::path& folder, const PoolBuilder& builder) {
    PosixFileSystem files(folder.string());
    for (int game = 1; game <= builder.gameCount(); ++game) {
      scorvane::testing::StoreGames(files, builder.name, {{2 * game - (game % 2)}});
      if (game % 3 == 0) {
        CorrectResult(files, builder.name, game - 1, "tie", "seen again");
      }
    }
    UndoLastResult(files, builder.name);
    UndoLastResult(files, builder.name, "entered too soon");
  }

  // The folder's files; in the journal, the time of each line (its first field) left out, since
  // the same change made at another moment tells another time.
  static Files Read(const fs::path& folder, const std::string& poolName) {
    Files files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      files[entry.path().filename().string()] = bytes.str();
    }
    std::istringstream journal(files.at(JournalFileName(poolName)));
    std::string lines;
    for (std::string line; std::getline(journal, line);) {
      lines += "TIME" + line.substr(line.find('\t')) + "\n";
    }
    files[JournalFileName(poolName)] = lines;
    return files;
  }
};

// Nothing of one pool's change reaches the other, and no state is shared between them: changed
// at the same time from two threads, each pool ends byte for byte as when changed alone.
TEST_F(TwoPoolsTest, TwoPoolsChangedFromTwoThreadsAtOnceEndAsEachAlone) {
  const PoolBuilder office = Office(), home = Home();
  Lay(directory_ / "office-alone", office);
  Lay(directory_ / "home-alone", home);
  ChangeTheWeek(directory_ / "office-alone", office);
  ChangeTheWeek(directory_ / "home-alone", home);
  const Files officeAlone = Read(directory_ / "office-alone", office.name);
  const Files homeAlone = Read(directory_ / "home-alone", home.name);
  ASSERT_EQ(officeAlone.count("OFFICE.RES"), 1u);
  ASSERT_EQ(homeAlone.count("HOME.RES"), 1u);

  Lay(directory_ / "office", office);
  Lay(directory_ / "home", home);
  std::latch start(2);
  auto changeOnceBothStart = [&start](const fs::path& folder, const PoolBuilder& builder) {
    start.arrive_and_wait();
    ChangeTheWeek(folder, builder);
  };
  std::thread officeThread(changeOnceBothStart, directory_ / "office", office);
  std::thread homeThread(changeOnceBothStart, directory_ / "home", home);
  officeThread.join();
  homeThread.join();

  EXPECT_EQ(Read(directory_ / "office", office.name), officeAlone);
  EXPECT_EQ(Read(directory_ / "home", home.name), homeAlone);
}

}  // namespace
}  // namespace scorvane::weekops
