/*
 * Checks the code page 437 tables in both directions. The upper half is compared with the system's
 * iconv, the control code glyphs and line drawing with a written table, and whole texts with their
 * expected UTF-8. The last tests run over the code range to show that no byte yields a control
 * character and that each glyph from code 1 up maps back to its own code.
 */
#include "base/cp437.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace scorvane {
namespace {

// The system's own converter is an independent copy of the upper half of the code page.
std::string IconvToUtf8(std::uint8_t byte) {
  // An empty result means that the converter is absent or refused the byte; the test below probes
  // with 0x80 and skips itself on that.
  iconv_t converter = iconv_open("UTF-8", "IBM437");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inPtr = in;
  char* outPtr = out;
  size_t inLeft = 1;
  size_t outLeft = sizeof out;
  size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(converter);
  if (done == static_cast<size_t>(-1)) return {};
  // iconv counts outLeft down as it writes: a three-byte glyph leaves 5 of 8, so 3 bytes are
  // returned.
  return std::string(out, sizeof out - outLeft);
}

TEST(Cp437, UpperHalfMatchesTheSystemConverter) {
  if (IconvToUtf8(0x80).empty()) GTEST_SKIP() << "no IBM437 converter on this system";
  // The counter is an int because an 8-bit one would wrap from 0xFF to 0 and never end the loop.
  for (int code = 0x80; code <= 0xFF; ++code) {
    auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(Cp437ToUtf8(byte), IconvToUtf8(byte)) << "code " << code;
  }
}

TEST(Cp437, GlyphsOfControlCodesAndLineDrawing) {
  struct Case {
    int code;
    const char* utf8;
  };
  const Case cases[] = {
      {0, " "},   {1, "☺"},   {2, "☻"},   {3, "♥"},   {7, "•"},   {10, "◙"},  {13, "♪"},
      {24, "↑"},  {27, "←"},  {31, "▼"},  {32, " "},  {65, "A"},  {126, "~"}, {127, "⌂"},
      {179, "│"}, {186, "║"}, {187, "╗"}, {188, "╝"}, {191, "┐"}, {192, "└"}, {196, "─"},
      {200, "╚"}, {201, "╔"}, {205, "═"}, {217, "┘"}, {218, "┌"}, {254, "■"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUtf8(static_cast<std::uint8_t>(c.code)), c.utf8) << "code " << c.code;
  }
}

TEST(Cp437, TextsBecomeUtf8ByteByByte) {
  struct Case {
    const char* name;
    // A std::string, so that a text can hold a zero byte; the last case passes its length of 3 for
    // that reason.
    std::string cp437;
    const char* utf8;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"plain letters", "BEARS", "BEARS"},
      {"accented name", "Jos\x82 M\x81ller", "José Müller"},
      {"box corners around a word", "\xC9Top\xBB", "╔Top╗"},
      {"glyph of a control code", std::string("\x01\x00x", 3), "☺ x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp437TextToUtf8(c.cp437), c.utf8) << c.name;
}

TEST(Cp437, NoByteShowsAsAControlCode) {
  for (int code = 0; code <= 0xFF; ++code) {
    char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    // The second range covers 0x7F and the control characters up to 0x9F; the no-break space at
    // 0xA0 is allowed.
    EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) << "code " << code;
  }
}

TEST(Cp437, EveryGlyphReadsBackAsItsCode) {
  // Starts at 1 because code 0 shows as a blank, which reads back as 32.
  for (int code = 1; code <= 0xFF; ++code) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code))), code)
        << "code " << code;
  }
  // Typed control codes stay themselves; characters the code page lacks have no code.
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);
  EXPECT_EQ(UnicodeToCp437(U'\u4E2D'), -1);
  // This one needs more than 16 bits, so a lookup that cut it short would search for another
  // character.
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), -1);
}

}  // namespace
}  // namespace scorvane
