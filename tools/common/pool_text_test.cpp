#include "common/pool_text.h"

#include <gtest/gtest.h>

namespace scorvane::common {
namespace {

TEST(PoolTextTest, ConvertsToCodePage437) {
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
    EXPECT_NE(text.problem.find(c.problemPart), std::string::npos)
        << c.utf8 << " gave: " << text.problem;
  }
}

}  // namespace
}  // namespace scorvane::common
