#include "pool/stored_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "base/error.h"
#include "base/refusal.h"
#include "pool/memory_file_system.h"
#include "support/failing_file_system.h"
#include "support/forwarding_file_system.h"

namespace scorvane {
namespace {

// Three games (teams 1-6) and two participants; game 1 won by team 1, game 2 tied.
void PutPlayedPool(MemoryFileSystem& files) {
  files.Put("OFFICE.CUR", "2,6,2,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  files.Put("OFFICE.DAT",
            "\"A\",\"A\"\r\n\"B\",\"B\"\r\n\"C\",\"C\"\r\n\"D\",\"D\"\r\n\"E\",\"E\"\r\n"
            "\"F\",\"F\"\r\n\"ANN\",1,3,3,2,5,1\r\n\"BOB\",2,3,4,1,6,2\r\n"
            "\"S\",\"1\",\"2\",\"3\",\"C1\",\"C2\"\r\n");
  files.Put("OFFICE.RES", "1,2,4\r\n3,4,7\r\n");
  files.Put("OFFICE.STA", "1,3,2,4\r\n2,0,4,2\r\n");
}

// Every file of a pool: a copy that a store cut short before its marker left is removed, and one
// that a whole marker names is put in its place. A file missing from the one list fails its row.
TEST(FinishCutStoreTest, CoversEveryFileOfThePool) {
  for (const char* file : {"OFFICE.DAT", "OFFICE.CUR", "OFFICE.RES", "OFFICE.STA", "TRANSFER",
                           "OFFICE.TIE", "OFFICE.LOG"}) {
    SCOPED_TRACE(file);
    const std::string copy = std::string(file) + kCopySuffix;
    MemoryFileSystem leftover;
    leftover.Put(file, "old");
    leftover.Put(copy, "new");
    FinishCutStore(leftover, "OFFICE");
    EXPECT_EQ(leftover.files(), (std::map<std::string, std::string>{{file, "old"}}));

    MemoryFileSystem marked;
    marked.Put(file, "old");
    marked.Put(copy, "new");
    marked.Put(kStoreMarker, std::string(file) + "\n/\n");
    FinishCutStore(marked, "OFFICE");
    EXPECT_EQ(marked.files(), (std::map<std::string, std::string>{{file, "new"}}));
  }
}

// What the one path refuses names the file and, for a result, its record: a file that does not
// load as a PoolFileError, results that are not games of the pool as a Refusal.
TEST(OpenPoolToReadTest, RefusesNamingTheFileAndTheRecord) {
  struct Case {
    const char* name;
    std::function<void(MemoryFileSystem&)> spoil;
    PoolReading reading;
    std::string refusal;
  };
  auto put = [](const char* file, const char* bytes) {
    return [=](MemoryFileSystem& files) { files.Put(file, bytes); };
  };
  const Case cases[] = {
      {"no .DAT",
       [](MemoryFileSystem& files) { files.Remove("OFFICE.DAT", 0); },
       {},
       "OFFICE.DAT is missing"},
      {".CUR cut short",
       put("OFFICE.CUR", "2,6,2,\"OFFICE\""),
       {},
       "OFFICE.CUR ends before its last record"},
      {"a team beyond the pool",
       put("OFFICE.RES", "1,2,4\r\n7,8,4\r\n"),
       {},
       "OFFICE.RES record 2: teams 7 and 8 are not a game of the pool"},
      {"teams of two games",
       put("OFFICE.RES", "2,3,4\r\n3,4,7\r\n"),
       {},
       "OFFICE.RES record 1: teams 2 and 3 are not a game of the pool"},
      {"a game twice",
       put("OFFICE.RES", "1,2,4\r\n2,1,7\r\n"),
       {},
       "OFFICE.RES record 2: game 1 already has its result in record 1"},
      {"a kind neither won nor tied",
       put("OFFICE.RES", "1,2,4\r\n3,4,5\r\n"),
       {},
       "OFFICE.RES record 2: result kind 5 is neither 4 (won) nor 7 (tied)"},
      {"totals asked for, .STA cut short",
       put("OFFICE.STA", "1,3,2,4\r\n"),
       {.totals = true},
       "OFFICE.STA ends before its last record"},
      {"a tiebreaker of other participants",
       put("OFFICE.TIE", "3,-1\r\n1,4\r\n2,5\r\n3,6\r\n"),
       {.tiebreaker = true},
       "OFFICE.TIE holds a count, team or participant outside the pool"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    PutPlayedPool(files);
    c.spoil(files);
    try {
      OpenPoolToRead(files, "OFFICE", c.reading);
      ADD_FAILURE() << "not refused";
    } catch (const PoolFileError& failure) {
      EXPECT_EQ(failure.file() + " " + failure.problem(), c.refusal);
    } catch (const Refusal& refusal) {
      EXPECT_EQ(refusal.what(), c.refusal);
    }
  }
}

TEST(OpenPoolToReadTest, LoadsWhatIsAskedForAndWritesNothing) {
  MemoryFileSystem files;
  PutPlayedPool(files);
  files.Put("OFFICE.TIE", "2,40\r\n1,38\r\n2,45\r\n");
  const auto before = files.files();

  StoredPool plain = OpenPoolToRead(files, "OFFICE", {});
  EXPECT_EQ(plain.pool->gamesPlayed, 2);
  EXPECT_EQ(plain.pool->results[2], (ResultEntry{3, 4, 7}));
  EXPECT_EQ(plain.totals->pointsScored[1], 0) << "the totals are read only when asked for";
  EXPECT_EQ(plain.tiebreaker, std::nullopt);
  EXPECT_FALSE(plain.files->locked());

  StoredPool full = OpenPoolToRead(
      files, "OFFICE", {.totals = true, .order = StandingsOrder::kFromFile, .tiebreaker = true});
  EXPECT_EQ(full.totals->pointsScored[1], 3);
  EXPECT_EQ(full.totals->standingsOrder[2], 2);
  EXPECT_EQ(full.tiebreaker, (Tiebreaker{{38, 45}, 40}));
  EXPECT_EQ(files.files(), before);

  // Before the first game there is no .RES or .STA to read, and every total is 0.
  MemoryFileSystem fresh;
  PutPlayedPool(fresh);
  fresh.Put("OFFICE.CUR", "2,6,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  fresh.Remove("OFFICE.RES", 0);
  fresh.Remove("OFFICE.STA", 0);
  StoredPool unplayed = OpenPoolToRead(fresh, "OFFICE", {.totals = true});
  EXPECT_EQ(unplayed.pool->gamesPlayed, 0);
  EXPECT_EQ(unplayed.totals->pointsLost[2], 0);
}

// The bytes of the played pool after a third game, won by team 6.
const std::map<std::string, std::string> kThirdGame = {
    {"OFFICE.RES", "1,2,4\r\n3,4,7\r\n6,5,4\r\n"},
    {"OFFICE.STA", "1,3,2,4\r\n2,2,4,2\r\n"},
    {"OFFICE.CUR", "2,6,3,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n"}};

// Games played and the first participant's points, as a reader of the pool finds them.
std::pair<int, int> ReadGamesAndPoints(FileSystem& files) {
  StoredPool read = OpenPoolToRead(files, "OFFICE", {.totals = true});
  return {read.pool->gamesPlayed, read.totals->pointsScored[2]};
}

// Every moment of a store as another program finds it on the disk: before the marker is whole
// the pool is as before it, from then on as after it, however many copies are renamed; the
// reader changes nothing.
TEST(ReadPoolFilesTest, AStoreUnderWayIsReadWhollyBeforeOrAfter) {
  const std::string wholeMarker = "OFFICE.RES\nOFFICE.STA\nOFFICE.CUR\n/\n";
  struct Moment {
    const char* name;
    const char* marker;  // nullptr: none
    int renamed;         // copies already renamed over their files, in the marker's order
    std::pair<int, int> read;
  };
  const Moment moments[] = {
      {"copies written", nullptr, 0, {2, 0}},
      {"marker cut short", "OFFICE.RES\nOFFICE.STA\n", 0, {2, 0}},
      {"marker whole", wholeMarker.c_str(), 0, {3, 2}},
      {".RES renamed", wholeMarker.c_str(), 1, {3, 2}},
      {".RES and .STA renamed", wholeMarker.c_str(), 2, {3, 2}},
      {"every copy renamed", wholeMarker.c_str(), 3, {3, 2}},
  };
  for (const Moment& moment : moments) {
    SCOPED_TRACE(moment.name);
    MemoryFileSystem files;
    PutPlayedPool(files);
    int renamed = 0;
    for (const char* name : {"OFFICE.RES", "OFFICE.STA", "OFFICE.CUR"}) {
      files.Put(renamed++ < moment.renamed ? name : std::string(name) + kCopySuffix,
                kThirdGame.at(name));
    }
    if (moment.marker != nullptr) files.Put(kStoreMarker, moment.marker);
    const auto before = files.files();
    EXPECT_EQ(ReadGamesAndPoints(files), moment.read);
    EXPECT_EQ(files.files(), before);
  }

  // A file that the store removes is missing from then on.
  MemoryFileSystem undone;
  PutPlayedPool(undone);
  undone.Put("OFFICE.CUR.new", "2,6,0,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  undone.Put(kStoreMarker, "/OFFICE.RES\n/OFFICE.STA\nOFFICE.CUR\n/\n");
  std::unique_ptr<PoolSnapshot> read = ReadPoolFiles(undone, "OFFICE");
  EXPECT_FALSE(read->Exists("OFFICE.RES"));
  EXPECT_FALSE(read->Exists("OFFICE.STA"));
  EXPECT_FALSE(read->Exists(kStoreMarker))
      << "the marker is how the files are read, not one of them";
}

// Another program stores a whole game while the files are being read, after .CUR is read and
// before .RES is: the first reading mixes the old count with the new results, so it is read
// again until two readings agree.
TEST(ReadPoolFilesTest, AStoreMadeWhileReadingIsNotSeenHalfway) {
  class StoreWhileReading : public testing::ForwardingFileSystem {
   public:
    using ForwardingFileSystem::ForwardingFileSystem;

   protected:
    void Before(Operation operation, const std::string& name) override {
      if (operation != Operation::kRead || name != "OFFICE.DAT" || stored_) return;
      stored_ = true;
      std::vector<FileReplacement> game;
      for (const auto& [file, bytes] : kThirdGame) game.push_back({file, bytes});
      ReplaceFiles(target(), game, 0);
    }

   private:
    bool stored_ = false;
  };
  MemoryFileSystem disk;
  PutPlayedPool(disk);
  StoreWhileReading files(disk);
  EXPECT_EQ(ReadGamesAndPoints(files), (std::pair<int, int>{3, 2}));
}

// A writer that stores more often than a reader pauses between its readings (here every 5 ms,
// against the reader's 10) does not keep the reader out: the first store comes halfway through
// the first reading, and from then on one comes before each reading after a pause. Readings
// compared across the pause would never agree; two made one right after the other do.
TEST(ReadPoolFilesTest, AWriterStoringOftenDoesNotKeepAReaderOut) {
  using Clock = std::chrono::steady_clock;
  class StoreEveryFewMilliseconds : public testing::ForwardingFileSystem {
   public:
    StoreEveryFewMilliseconds(FileSystem& target, std::vector<FileReplacement> before)
        : ForwardingFileSystem(target), states_{std::move(before), {}} {
      for (const auto& [file, bytes] : kThirdGame) states_[1].push_back({file, bytes});
    }
    int stores = 0;

   protected:
    void Before(Operation operation, const std::string& name) override {
      if (operation != Operation::kRead) return;
      if (stores == 0 ? name != "OFFICE.RES" : Clock::now() - last_ < std::chrono::milliseconds(5))
        return;
      ReplaceFiles(target(), states_[++stores % 2], 0);
      last_ = Clock::now();
    }

   private:
    std::vector<FileReplacement> states_[2];
    Clock::time_point last_;
  };
  MemoryFileSystem disk;
  PutPlayedPool(disk);
  std::vector<FileReplacement> played;
  for (const auto& [file, bytes] : kThirdGame) played.push_back({file, disk.ReadFile(file, 0)});
  StoreEveryFewMilliseconds files(disk, played);
  const int games = ReadGamesAndPoints(files).first;
  EXPECT_TRUE(games == 2 || games == 3) << games;
  EXPECT_GE(files.stores, 2) << "the reader was not kept waiting by more than one store";
}

// A file larger than any pool's file can be is refused before it is read whole.
TEST(ReadPoolFilesTest, AFileLargerThanAPoolsFileCanBeIsRefused) {
  MemoryFileSystem files;
  PutPlayedPool(files);
  files.Put("OFFICE.STA", std::string(kMaxPoolFileBytes + 1, ' '));
  try {
    OpenPoolToRead(files, "OFFICE", {.totals = true});
    ADD_FAILURE() << "read a file larger than a pool's file can be";
  } catch (const PoolFileError& failure) {
    EXPECT_EQ(failure.file() + " " + failure.problem(),
              "OFFICE.STA is larger than a pool's file can be");
    EXPECT_EQ(failure.number(), error::kOutOfMemory);
  }
}

// A writer opens the pool under its lock, after finishing what a store cut short left.
TEST(OpenPoolToChangeTest, LocksThenFinishesACutStoreThenLoads) {
  testing::FailingFileSystem files;
  PutPlayedPool(files.disk());
  files.Put("OFFICE.RES.new", "1,2,4\r\n3,4,7\r\n6,5,4\r\n");
  files.Put("OFFICE.CUR.new", "2,6,3,\"OFFICE\",0,\"OFFICE POOL\",\"SEPT 1990\",\"\"\r\n");
  files.Put("OFFICE.STA.new", "1,3,2,4\r\n2,2,4,2\r\n");
  files.Put(kStoreMarker, "OFFICE.RES\nOFFICE.STA\nOFFICE.CUR\n/\n");
  {
    StoredPool opened = OpenPoolToChange(files, "OFFICE", {.totals = true}, 0);
    EXPECT_TRUE(opened.files->locked());
    EXPECT_TRUE(files.LockHeld(kPoolLock));
    EXPECT_EQ(opened.pool->gamesPlayed, 3);
    EXPECT_EQ(opened.totals->pointsScored[2], 2);
    EXPECT_FALSE(files.Exists(kStoreMarker));
    EXPECT_THROW(OpenPoolToChange(files, "OFFICE", {}, 0), PoolInUse);
  }
  EXPECT_FALSE(files.LockHeld(kPoolLock));

  files.HoldLockElsewhere(kPoolLock);
  files.Put("OFFICE.TIE.new", "left by a cut store");
  EXPECT_THROW(OpenPoolToChange(files, "OFFICE", {}, 0), PoolInUse);
  EXPECT_TRUE(files.Exists("OFFICE.TIE.new")) << "nothing is touched without the lock";
}

}  // namespace
}  // namespace scorvane
