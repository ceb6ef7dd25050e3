/*
 * Checks the conversions through tables of UTF-8 inputs, each with the code page 437 bytes or the
 * part of the refusal expected. Exact conversion comes first, then its refusals, then the closest
 * spelling and last the cut to a width, which builds on the closest spelling.
 */
#include "common/pool_text.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

TEST(PoolTextTest, ConvertsToCodePage437) {
  // Some literals are split in two because a hex escape takes in every hex digit after it: "\xB1a"
  // would be read as one escape, too large for a char.
  struct Case {
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"Harbor Gulls", "Harbor Gulls"},
      {"Caf\xC3\xA9 Z\xC3\xBCrich", "Caf\x82 Z\x81rich"},  // é ü
      {"Pe\xC3\xB1"
       "a \xC2\xBD",
       "Pe\xA4"
       "a \xAB"},  // ñ ½
      {"", ""},
  };
  for (const Case& c : cases) {
    PoolText text = ToPoolText(c.utf8);
    EXPECT_TRUE(text.ok()) << c.utf8 << ": " << text.problem;
    EXPECT_EQ(text.bytes, c.cp437) << c.utf8;
  }
}

TEST(PoolTextTest, RefusesWhatThePoolFilesCannotHold) {
  // Positions in the expected texts count characters, not bytes: in "cut \xE2\x82" four characters
  // precede the broken one, so it is the fifth.
  struct Case {
    std::string utf8;
    std::string problemPart;
  } cases[] = {
      {"Euro \xE2\x82\xAC", "(U+20AC), which code page 437 does not have"},
      {"The \"Gulls\"", "holds a double quote"},
      {"tab\there", "the control character U+0009"},
      {"end\x1A", "the control character U+001A"},
      {"smile \xE2\x98\xBA", "would reach the printer as a control code"},  // ☺ is code 1
      {"\xE9t\xE9", "is not UTF-8 text (byte 0xE9 at character 1)"},        // Latin-1
      {"ab\xC0\xAF", "is not UTF-8 text (byte 0xC0 at character 3)"},       // overlong '/'
      {"cut \xE2\x82", "is not UTF-8 text (byte 0xE2 at character 5)"},
  };
  for (const Case& c : cases) {
    PoolText text = ToPoolText(c.utf8);
    // A text that converts leaves `problem` empty, where no part is found, so a missing refusal
    // fails here too.
    EXPECT_NE(text.problem.find(c.problemPart), std::string::npos)
        << c.utf8 << " gave: " << text.problem;
  }
}

TEST(PoolTextTest, NamesTakeTheClosestSpellingWhereTheCodePageHasNone) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"a letter the code page lacks", "Kim S\xC3\xB8rensen", "Kim Sorensen"},  // ø
      {"letters it has stay",
       "Jos\xC3\xA9 N\xC3\xBA\xC3\xB1"
       "ez",
       "Jos\x82 N\xA3\xA4"
       "ez"},
      {"both in one name", "\xC5\x81ucja W\xC3\xA9i\xC3\x9F", "Lucja W\x82i\xE1"},  // Ł é ß
      {"a typographic apostrophe",
       "O\xE2\x80\x99"
       "Brien",
       "O'Brien"},
  };
  // The whole result is compared, so a letter the code page has, such as é, must keep its own code
  // and not turn into a plain e.
  for (const Case& c : cases) {
    PoolText text = ToClosestPoolText(c.utf8);
    EXPECT_TRUE(text.ok()) << c.name << ": " << text.problem;
    EXPECT_EQ(text.bytes, c.cp437) << c.name;
  }
  // The closest spelling does not accept everything: the euro sign has none and is refused as in
  // exact conversion.
  EXPECT_NE(
      ToClosestPoolText("Euro \xE2\x82\xAC").problem.find("which code page 437 does not have"),
      std::string::npos);
  // U+201C is no plain double quote itself; its spelling is, and that must be refused as well.
  EXPECT_NE(ToClosestPoolText("\xE2\x80\x9C"
                              "Bud")
                .problem.find("a double quote"),
            std::string::npos);
  EXPECT_NE(ToClosestPoolText("end\x1A").problem.find("U+001A"), std::string::npos);
}

// The width applies to the converted bytes. The first 8 characters of "Ærø Łódź Kings" take 13
// bytes in UTF-8 but 8 in the code page, so a cut made before conversion would lose letters.
TEST(PoolTextTest, ModuleNamesAreCutToTheirWidth) {
  struct Case {
    const char* name;
    std::string utf8;
    size_t width;
    std::string cp437;
  } cases[] = {
      {"cut", "Jacksonville Jaguars", 15, "Jacksonville Ja"},
      {"fits", "Tennessee Titans", 16, "Tennessee Titans"},
      {"the blank the cut leaves goes", "Green Bay Packers", 10, "Green Bay"},
      {"cut after the spelling", "Ærø Łódź Kings", 8,
       "\x92ro L\xA2"
       "dz"},  // Æ and ó are the code page's
      {"whole", "Jacksonville Jaguars", 0, "Jacksonville Jaguars"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToModuleName(c.utf8, c.width).bytes, c.cp437) << c.name;
}

}  // namespace
}  // namespace scorvane::common
