/*
 * Tests the names file in both directions. One test writes names, compares the exact bytes and
 * loads them again; the other two feed LoadGivenNames broken files and GivenNamesFileBytes texts
 * it must refuse. The files live in memory, so no test touches a disk.
 */
#include "pool/given_names.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "pool/memory_file_system.h"
#include "pool/pool_files.h"

namespace scorvane {
namespace {

// The participants hold letters of two bytes each and a comma, which must stay part of the quoted
// text and not split it.
const GivenNames kNames{{{"Jacksonville Jaguars", "JAX"}, {"Tennessee Titans", "TEN"}},
                        {"Kim S\xC3\xB8rensen", "\xC5\x81ucja, Wi\xC5\x9B"}};

TEST(GivenNamesTest, WrittenAndReadBack) {
  MemoryFileSystem files;
  EXPECT_EQ(LoadGivenNames(files, "WEEK", 2, 2), std::nullopt);  // a pool from before the file
  const std::string bytes = GivenNamesFileBytes(kNames);
  EXPECT_EQ(bytes,
            "2,2\r\n\"Jacksonville Jaguars\",\"JAX\"\r\n\"Tennessee Titans\",\"TEN\"\r\n"
            "\"Kim S\xC3\xB8rensen\"\r\n\"\xC5\x81ucja, Wi\xC5\x9B\"\r\n");
  files.Put(GivenNamesFileName("WEEK"), bytes);
  EXPECT_EQ(LoadGivenNames(files, "WEEK", 2, 2), kNames);
}

TEST(GivenNamesTest, RefusesFilesThatDoNotFitThePool) {
  // Two well-formed team records, matching the pool of 2 teams and 1 participant asked for below.
  const std::string teams = "\"A\",\"A\"\r\n\"B\",\"B\"\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  } cases[] = {
      {"another pool's teams", "4,1\r\n" + teams + "\"Kim\"\r\n", error::kValueOutOfRange},
      {"another pool's participants", "2,2\r\n" + teams + "\"Kim\"\r\n", error::kValueOutOfRange},
      {"more names than counted", "2,1\r\n" + teams + "\"Kim\"\r\n\"Ann\"\r\n",
       error::kValueOutOfRange},
      {"not UTF-8", "2,1\r\n" + teams + "\"S\xF8rensen\"\r\n", error::kValueOutOfRange},
      {"a name too long", "2,1\r\n" + teams + "\"" + std::string(61, 'Z') + "\"\r\n",
       error::kValueOutOfRange},
      {"cut short", "2,1\r\n" + teams, error::kPastEndOfFile},
      {"no counts", "\"A\",\"A\"\r\n", error::kPastEndOfFile},
  };
  // The first two files also hold fewer names than they count, so error 5 instead of 62 shows that
  // the counts are compared first.
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Put("WEEK.NAM", c.bytes);
    try {
      LoadGivenNames(files, "WEEK", 2, 1);
      ADD_FAILURE() << c.name << ": read without complaint";
    } catch (const PoolFileError& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
      EXPECT_EQ(e.file(), "WEEK.NAM") << c.name;
    }
  }
}

TEST(GivenNamesTest, WritesNoTextThatWouldReadBackOtherwise) {
  for (const std::string& name :
       {std::string("The \"Gulls\""), std::string("tab\there"), std::string("S\xF8rensen"),
        std::string("end\x1A"), std::string(kMostGivenNameCharacters + 1, 'Z')}) {
    // No teams and a single participant, so the text under test is the one thing that can be
    // refused.
    GivenNames names{{}, {name}};
    EXPECT_THROW(GivenNamesFileBytes(names), NumberedError) << name;
  }
}

}  // namespace
}  // namespace scorvane
