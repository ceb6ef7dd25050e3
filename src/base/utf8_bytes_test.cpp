#include "base/utf8_bytes.h"

#include <gtest/gtest.h>

namespace scorvane {
namespace {

// The last and first characters of each length, against the forms the standard gives them.
TEST(Utf8BytesTest, EachLengthAtItsBounds) {
  struct Case {
    char32_t ch;
    std::string_view utf8;
  } cases[] = {
      {U'\u0000', std::string_view("\0", 1)},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeUtf8(c.ch).view(), c.utf8) << "U+" << std::hex << static_cast<unsigned>(c.ch);
  }
}

}  // namespace
}  // namespace scorvane
