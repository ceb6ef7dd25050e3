/*
 * Checks that kickoff texts and the kickoff file survive a trip through parsing and writing, and
 * that bad input is refused. A bad time text comes back from ParseKickoff as nothing, while a bad
 * file makes LoadKickoffs throw a numbered error. The files live in a MemoryFileSystem, so the
 * tests touch no disk.
 */
#include "pool/kickoff_file.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "pool/memory_file_system.h"

namespace scorvane {
namespace {

TEST(KickoffFileTest, ReadsIsoTimesWithTheirOffset) {
  // The first two rows name one instant, since 13:00 at -300 minutes is 18:00Z: they share utc and
  // differ only in offset.
  struct Case {
    const char* text;
    std::optional<std::int64_t> utc;  // nothing: refused
    int offset;
    const char* iso;  // as written back
  } cases[] = {
      {"2027-01-10T13:00-05:00", 1799604000, -300, "2027-01-10T13:00-05:00"},
      {"2027-01-10 18:00Z", 1799604000, 0, "2027-01-10T18:00Z"},
      {"2027-01-10T19:00:30+0100", 1799604030, 60, "2027-01-10T19:00:30+01:00"},
      {"2028-02-29T00:00+05:30", 1835375400, 330, "2028-02-29T00:00+05:30"},
      {"1969-12-31T23:59:59Z", -1, 0, "1969-12-31T23:59:59Z"},
      {"2027-01-10T13:00", std::nullopt, 0, "no offset"},
      {"2027-02-29T13:00Z", std::nullopt, 0, "not a leap year"},
      {"2027-13-01T13:00Z", std::nullopt, 0, "month 13"},
      {"2027-01-10T24:00Z", std::nullopt, 0, "hour 24"},
      {"2027-01-10T13:00-15:00", std::nullopt, 0, "offset beyond 14 hours"},
      {"2027-01-10T13:00Z ", std::nullopt, 0, "text after it"},
      {"10/01/2027 13:00", std::nullopt, 0, "a spreadsheet's own date"},
      {"", std::nullopt, 0, "empty"},
  };
  for (const Case& c : cases) {
    std::optional<Kickoff> kickoff = ParseKickoff(c.text);
    if (!c.utc) {
      // For a refused text the iso column holds the reason instead of a time, and it is used only
      // in this message.
      EXPECT_FALSE(kickoff) << c.text << " (" << c.iso << ")";
      continue;
    }
    // ASSERT leaves the test here, because the lines below dereference the result.
    ASSERT_TRUE(kickoff) << c.text;
    EXPECT_EQ(kickoff->utcSeconds, *c.utc) << c.text;
    EXPECT_EQ(kickoff->offsetMinutes, c.offset) << c.text;
    EXPECT_EQ(kickoff->IsoText(), c.iso) << c.text;
    // Equality covers both the instant and the offset, so IsoText may lose neither.
    EXPECT_EQ(ParseKickoff(kickoff->IsoText()), kickoff) << c.text;
  }
}

TEST(KickoffFileTest, WrittenAndReadBack) {
  MemoryFileSystem files;
  // A pool without the file is an ordinary case and gives nothing instead of an error.
  EXPECT_EQ(LoadKickoffs(files, "WEEK", 2), std::nullopt);
  Kickoffs kickoffs = {*ParseKickoff("2027-01-10T13:00-05:00"),
                       *ParseKickoff("2027-01-10T22:25:10Z")};
  EXPECT_EQ(KickoffFileBytes(kickoffs),
            "2\r\n1,\"2027-01-10T13:00-05:00\"\r\n2,\"2027-01-10T22:25:10Z\"\r\n");
  files.Put(KickoffFileName("WEEK"), KickoffFileBytes(kickoffs));
  EXPECT_EQ(LoadKickoffs(files, "WEEK", 2), kickoffs);
}

TEST(KickoffFileTest, RefusesFilesThatDoNotFitThePool) {
  struct Case {
    const char* name;
    std::string bytes;
    int error;
  } cases[] = {
      {"other game count", "1\r\n1,\"2027-01-10T13:00Z\"\r\n", error::kValueOutOfRange},
      {"no time", "2\r\n1,\"2027-01-10T13:00Z\"\r\n2,\"soon\"\r\n", error::kValueOutOfRange},
      {"out of order", "2\r\n2,\"2027-01-10T13:00Z\"\r\n1,\"2027-01-10T13:00Z\"\r\n",
       error::kValueOutOfRange},
      {"cut short", "2\r\n1,\"2027-01-10T13:00Z\"\r\n", error::kPastEndOfFile},
  };
  for (const Case& c : cases) {
    MemoryFileSystem files;
    files.Put("WEEK.TIM", c.bytes);
    try {
      LoadKickoffs(files, "WEEK", 2);
      // This records a failure without throwing, so the catch below cannot swallow it.
      ADD_FAILURE() << c.name << ": read without complaint";
    } catch (const NumberedError& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace scorvane
