#include "pool/store_transaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "support/crashing_file_system.h"

namespace scorvane {
namespace {

using testing::Crash;
using testing::CrashingFileSystem;
using testing::FailingFileSystem;

constexpr int kLocation = 3999;
using FileSet = std::map<std::string, std::string>;

const std::vector<std::string> kPoolFiles = {"OFFICE.RES", "OFFICE.STA", "OFFICE.CUR"};

// The pool before a store: after some games, or before the first (no .RES or .STA yet).
const FileSet kAfterGames = {{"OFFICE.CUR", "20,28,2,\"OFFICE\",0,\"T\",\"D\",\"\"\r\n"},
                             {"OFFICE.DAT", "teams and picks"},
                             {"OFFICE.RES", "8,7,4\r\n2,1,4\r\n"},
                             {"OFFICE.STA", "1,9,0,105\r\n"}};
const FileSet kBeforeFirstGame = {{"OFFICE.CUR", "20,28,0,\"OFFICE\",0,\"T\",\"D\",\"\"\r\n"},
                                  {"OFFICE.DAT", "teams and picks"}};

const std::vector<FileReplacement> kStore = {
    {"OFFICE.RES", "8,7,4\r\n2,1,4\r\n4,3,7\r\n"},
    {"OFFICE.STA", "1,9,4,101\r\n2,0,4,101\r\n"},
    {"OFFICE.CUR", "20,28,3,\"OFFICE\",0,\"T\",\"D\",\"\"\r\n"}};

// Setting up a new pool over the old one: new files, and the old results go.
const std::vector<FileReplacement> kOverwrite = {
    {"OFFICE.DAT", "new teams and picks"},
    {"OFFICE.CUR", "12,16,0,\"OFFICE\",0,\"NEW\",\"D\",\"\"\r\n"},
    {"TRANSFER", "\"OFFICE\",14,1,1\r\n"},
    FileRemoval("OFFICE.RES"),
    FileRemoval("OFFICE.STA")};
const std::vector<std::string> kSetupFiles = {"OFFICE.DAT", "OFFICE.CUR", "TRANSFER", "OFFICE.RES",
                                              "OFFICE.STA"};

FileSet Replaced(FileSet files, const std::vector<FileReplacement>& set = kStore) {
  for (const FileReplacement& file : set) {
    if (file.goes) {
      files.erase(file.name);
    } else {
      files[file.name] = file.bytes;
    }
  }
  return files;
}

// A kind of replacement, with the pools it may find and the leftovers its next start looks for.
struct ReplacementCase {
  const char* name;
  std::vector<FileReplacement> set;
  std::vector<FileSet> before;
  std::vector<std::string> poolFiles;
  // The operation that writes the marker, and the directory flush after it.
  int MarkerWrite() const {
    return static_cast<int>(std::count_if(set.begin(), set.end(),
                                          [](const FileReplacement& f) { return !f.goes; })) +
           2;
  }
  int CommitSync() const { return MarkerWrite() + 1; }
};

FileSet WithTransfer(FileSet files) {
  files["TRANSFER"] = "\"OFFICE\",14,1,1\r\n";
  return files;
}

const std::vector<ReplacementCase> kReplacements = {
    {"storing a game", kStore, {kAfterGames, kBeforeFirstGame}, kPoolFiles},
    {"setting up over a pool",
     kOverwrite,
     {kAfterGames, WithTransfer(kBeforeFirstGame)},
     kSetupFiles},
};

MemoryFileSystem WithFiles(const FileSet& set) {
  MemoryFileSystem files;
  for (const auto& [name, bytes] : set) files.Put(name, bytes);
  return files;
}

TEST(StoreTransactionTest, ReplacesTheSetInOrder) {
  FailingFileSystem files(WithFiles(kAfterGames));
  ReplaceFiles(files, kStore, kLocation);
  EXPECT_EQ(files.files(), Replaced(kAfterGames));
  EXPECT_EQ(files.log(),
            (std::vector<std::string>{
                "write OFFICE.RES.new", "write OFFICE.STA.new", "write OFFICE.CUR.new", "sync ",
                "write STORE.JNL", "sync ", "rename OFFICE.RES.new OFFICE.RES",
                "rename OFFICE.STA.new OFFICE.STA", "rename OFFICE.CUR.new OFFICE.CUR", "sync ",
                "remove STORE.JNL", "sync "}));
}

TEST(StoreTransactionTest, MarkerNamesTheFilesAndEndsWithItsEndLine) {
  FailingFileSystem files(WithFiles(kAfterGames));
  files.FailOperation(FailingFileSystem::Op::kRename, 1, EIO);
  EXPECT_THROW(ReplaceFiles(files, kStore, kLocation), NumberedError);
  EXPECT_EQ(files.Get("STORE.JNL"), "OFFICE.RES\nOFFICE.STA\nOFFICE.CUR\n/\n");

  files.disk() = WithFiles(kAfterGames);
  files.FailOperation(FailingFileSystem::Op::kRename, 1, EIO);
  EXPECT_THROW(ReplaceFiles(files, kOverwrite, kLocation), NumberedError);
  EXPECT_EQ(files.Get("STORE.JNL"),
            "OFFICE.DAT\nOFFICE.CUR\nTRANSFER\n/OFFICE.RES\n/OFFICE.STA\n/\n");
}

TEST(StoreTransactionTest, FilesThatGoAreRemovedAfterTheRenames) {
  FailingFileSystem files(WithFiles(kAfterGames));
  ReplaceFiles(files, kOverwrite, kLocation);
  EXPECT_EQ(files.files(), Replaced(kAfterGames, kOverwrite));
  EXPECT_EQ(files.log(),
            (std::vector<std::string>{
                "write OFFICE.DAT.new", "write OFFICE.CUR.new", "write TRANSFER.new", "sync ",
                "write STORE.JNL", "sync ", "rename OFFICE.DAT.new OFFICE.DAT",
                "rename OFFICE.CUR.new OFFICE.CUR", "rename TRANSFER.new TRANSFER",
                "remove OFFICE.RES", "remove OFFICE.STA", "sync ", "remove STORE.JNL", "sync "}));

  // A file that goes and is not there is no error.
  MemoryFileSystem fresh = WithFiles(kBeforeFirstGame);
  ReplaceFiles(fresh, kOverwrite, kLocation);
  EXPECT_EQ(fresh.files(), Replaced(kBeforeFirstGame, kOverwrite));
}

TEST(StoreTransactionTest, AMarkerCutShortRemovesNothingItNames) {
  MemoryFileSystem files = WithFiles(kAfterGames);
  files.Put("OFFICE.DAT.new", "new teams and picks");
  files.Put("STORE.JNL", "OFFICE.DAT\n/OFFICE.RES\n/OFFICE.STA\n");
  RecoverInterruptedStore(files, kSetupFiles);
  EXPECT_EQ(files.files(), kAfterGames);
}

TEST(StoreTransactionTest, RefusesNamesOutsideTheCurrentDirectory) {
  for (const char* name : {"../OFFICE.CUR", "/tmp/X", "STORE.JNL", "", "A\nB"}) {
    FailingFileSystem files(WithFiles(kAfterGames));
    try {
      ReplaceFiles(files, {{"OFFICE.RES", "x"}, {name, "y"}}, kLocation);
      ADD_FAILURE() << name << ": replaced";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), error::kAccessRefused) << name;
    }
    EXPECT_EQ(files.operations(), 0) << name;
  }
}

// Every operation of a replacement fails in turn, with each kind of disk trouble. The error the
// caller sees is that of the failed operation. A failure up to the marker's flush leaves the old
// files at once; after it, the next start completes the replacement. Either way nothing but the
// pool's files is left once the next start has recovered.
TEST(StoreTransactionTest, AFailedOperationLeavesAllOldOrAllNew) {
  for (const ReplacementCase& replacement : kReplacements) {
    for (const FileSet& before : replacement.before) {
      FailingFileSystem dryRun(WithFiles(before));
      ReplaceFiles(dryRun, replacement.set, kLocation);
      for (int n = 1; n <= dryRun.operations(); ++n) {
        for (int errnoValue : {ENOSPC, EIO, EROFS, EACCES, ENXIO}) {
          SCOPED_TRACE(std::string(replacement.name) + ", operation " +
                       dryRun.log()[static_cast<size_t>(n - 1)] + ", errno " +
                       std::to_string(errnoValue) + ", " + std::to_string(before.size()) +
                       " files");
          FailingFileSystem files(WithFiles(before));
          files.FailOperation(n, errnoValue);
          try {
            ReplaceFiles(files, replacement.set, kLocation);
            ADD_FAILURE() << "no error";
          } catch (const NumberedError& e) {
            EXPECT_EQ(e.number(), DiskErrorFromErrno(errnoValue));
            EXPECT_EQ(e.location(), kLocation);
          }
          const bool old = n <= replacement.CommitSync();
          if (old) {
            EXPECT_EQ(files.files(), before);
          }

          RecoverInterruptedStore(files, replacement.poolFiles);
          EXPECT_EQ(files.files(), old ? before : Replaced(before, replacement.set));
        }
      }
    }
  }
}

// The program stops dead at each operation of a replacement in turn (and a write it cuts short
// leaves nothing, an empty file or half of it); then the next start recovers, and may itself stop
// dead at each of its operations, to be recovered by the start after. The files end all old when
// the marker was not whole on the disk, all new when it was.
TEST(StoreTransactionTest, ACrashAtAnyMomentLeavesAllOldOrAllNew) {
  using CutWrite = CrashingFileSystem::CutWrite;
  for (const ReplacementCase& replacement : kReplacements) {
    for (const FileSet& before : replacement.before) {
      for (CutWrite cut : {CutWrite::kNothing, CutWrite::kEmpty, CutWrite::kHalf}) {
        for (int crashAt = 1;; ++crashAt) {
          MemoryFileSystem disk = WithFiles(before);
          CrashingFileSystem crashing(disk, crashAt, cut);
          try {
            ReplaceFiles(crashing, replacement.set, kLocation);
          } catch (const Crash&) {
          }
          if (!crashing.crashed()) break;  // every operation has had its crash
          const FileSet expected =
              crashAt <= replacement.MarkerWrite() ? before : Replaced(before, replacement.set);
          const MemoryFileSystem afterCrash = disk;

          for (int recoveryCrashAt = 1;; ++recoveryCrashAt) {
            SCOPED_TRACE(std::string(replacement.name) + ", crash at " + std::to_string(crashAt) +
                         ", recovery crash at " + std::to_string(recoveryCrashAt) + ", cut " +
                         std::to_string(static_cast<int>(cut)));
            MemoryFileSystem restarted = afterCrash;
            CrashingFileSystem recovering(restarted, recoveryCrashAt, cut);
            try {
              RecoverInterruptedStore(recovering, replacement.poolFiles);
            } catch (const Crash&) {
            }
            RecoverInterruptedStore(restarted, replacement.poolFiles);
            EXPECT_EQ(restarted.files(), expected);
            if (!recovering.crashed()) break;
          }
        }
      }
    }
  }
}

// An operation fails, and the program stops dead during the clean-up that follows. Only the
// marker decides: a failed marker flush may leave it whole on the disk, so that one case may end
// either way, but never with some files new and others old.
TEST(StoreTransactionTest, ACrashWhileCleaningUpAfterAFailureLeavesAllOldOrAllNew) {
  for (const ReplacementCase& replacement : kReplacements) {
    for (const FileSet& before : replacement.before) {
      const FileSet after = Replaced(before, replacement.set);
      FailingFileSystem dryRun(WithFiles(before));
      ReplaceFiles(dryRun, replacement.set, kLocation);
      for (int failAt = 1; failAt <= dryRun.operations(); ++failAt) {
        for (int crashAt = failAt + 1;; ++crashAt) {
          SCOPED_TRACE(std::string(replacement.name) + ", failure at " + std::to_string(failAt) +
                       ", crash at " + std::to_string(crashAt));
          FailingFileSystem disk(WithFiles(before));
          disk.FailOperation(failAt, EIO);
          CrashingFileSystem crashing(disk, crashAt, CrashingFileSystem::CutWrite::kHalf);
          try {
            ReplaceFiles(crashing, replacement.set, kLocation);
          } catch (const Crash&) {
          } catch (const NumberedError&) {
          }
          RecoverInterruptedStore(disk, replacement.poolFiles);
          if (failAt <= replacement.MarkerWrite()) {
            EXPECT_EQ(disk.files(), before);
          } else if (failAt > replacement.CommitSync()) {
            EXPECT_EQ(disk.files(), after);
          } else {
            EXPECT_TRUE(disk.files() == before || disk.files() == after);
          }
          if (!crashing.crashed()) break;
        }
      }
    }
  }
}

TEST(StoreTransactionTest, RecoveryRemovesCopiesThatNoMarkerCovers) {
  MemoryFileSystem files = WithFiles(kAfterGames);
  files.Put("OFFICE.CUR.new", "half a rec");
  files.Put("OFFICE.STA.new", "");
  files.Put("OTHER.CUR.new", "not this pool's");
  RecoverInterruptedStore(files, kPoolFiles);
  FileSet expected = kAfterGames;
  expected["OTHER.CUR.new"] = "not this pool's";
  EXPECT_EQ(files.files(), expected);
}

TEST(StoreTransactionTest, RecoveryFollowsAWholeMarkerOfAnyPlainNames) {
  // The marker names the files of the pool that stored, whatever pool start-up was handed.
  MemoryFileSystem files = WithFiles(kAfterGames);
  files.Put("OTHER.CUR.new", "new other");
  files.Put("STORE.JNL", "OTHER.CUR\n/\n");
  RecoverInterruptedStore(files, kPoolFiles);
  FileSet expected = kAfterGames;
  expected["OTHER.CUR"] = "new other";
  EXPECT_EQ(files.files(), expected);
}

TEST(StoreTransactionTest, RecoveryNeverTouchesFilesOutsideTheCurrentDirectory) {
  MemoryFileSystem files = WithFiles(kAfterGames);
  files.Put("../OFFICE.CUR.new", "elsewhere");
  files.Put("OFFICE.RES.new", "copy");
  files.Put("STORE.JNL", "OFFICE.RES\n../OFFICE.CUR\n/\n");
  RecoverInterruptedStore(files, kPoolFiles);
  FileSet expected = kAfterGames;
  expected["../OFFICE.CUR.new"] = "elsewhere";
  EXPECT_EQ(files.files(), expected);
}

TEST(MemoryFileSystemTest, RenameOntoItselfKeepsTheFile) {
  MemoryFileSystem files = WithFiles(kAfterGames);
  files.Rename("OFFICE.CUR", "OFFICE.CUR", kLocation);
  EXPECT_EQ(files.files(), kAfterGames);
}

}  // namespace
}  // namespace scorvane
