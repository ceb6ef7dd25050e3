/*
 * Checks how a tiebreaker is turned into file bytes and read back, with an in-memory file system
 * in place of the disk. The first record holds the participant count and the total, and the
 * records after it hold a participant number and that participant's guess; -1 stands for a total
 * or guess that is not there.
 */
#include "pool/tiebreak_file.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "pool/memory_file_system.h"

namespace scorvane {
namespace {

TEST(TiebreakFileTest, WrittenAndReadBack) {
  MemoryFileSystem files;
  // A file that does not exist is no error: the load gives an empty result.
  EXPECT_EQ(LoadTiebreaker(files, "WEEK", 3), std::nullopt);
  Tiebreaker open{{45, 38, 51}, std::nullopt};
  EXPECT_EQ(TiebreakFileBytes(open), "3,-1\r\n1,45\r\n2,38\r\n3,51\r\n");
  files.Put(TiebreakFileName("WEEK"), TiebreakFileBytes(open));
  EXPECT_EQ(LoadTiebreaker(files, "WEEK", 3), open);
  // A total of 0 is a decided one and must not be read back as open.
  Tiebreaker decided{{45, 38, 51}, 0};
  files.Put("WEEK.TIE", TiebreakFileBytes(decided));
  EXPECT_EQ(LoadTiebreaker(files, "WEEK", 3), decided);
  // A guess left blank.
  Tiebreaker blank{{45, std::nullopt, 51}, 47};
  EXPECT_EQ(TiebreakFileBytes(blank), "3,47\r\n1,45\r\n2,-1\r\n3,51\r\n");
  files.Put("WEEK.TIE", TiebreakFileBytes(blank));
  EXPECT_EQ(LoadTiebreaker(files, "WEEK", 3), blank);
}

TEST(TiebreakFileTest, RefusesFilesThatDoNotFitThePool) {
  struct Case {
    const char* name;
    std::string bytes;
    // A value that does not fit gives kValueOutOfRange; a missing or unreadable record gives
    // kPastEndOfFile.
    int error;
  } cases[] = {
      {"other participant count", "2,-1\r\n1,4\r\n2,5\r\n", error::kValueOutOfRange},
      {"guess out of range", "3,-1\r\n1,4\r\n2,1000\r\n3,5\r\n", error::kValueOutOfRange},
      {"negative guess", "3,-1\r\n1,4\r\n2,-3\r\n3,5\r\n", error::kValueOutOfRange},
      {"total out of range", "3,-2\r\n1,4\r\n2,3\r\n3,5\r\n", error::kValueOutOfRange},
      {"records out of order", "3,10\r\n1,4\r\n3,3\r\n2,5\r\n", error::kValueOutOfRange},
      {"cut short", "3,10\r\n1,4\r\n2,3\r\n", error::kPastEndOfFile},
      {"not numbers", "3,10\r\n1,4\r\n2,x\r\n3,5\r\n", error::kPastEndOfFile},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Put("WEEK.TIE", c.bytes);
    try {
      LoadTiebreaker(files, "WEEK", 3);
      // Reached when nothing was thrown, so an empty result fails the case too.
      ADD_FAILURE() << c.name << ": read without complaint";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace scorvane
