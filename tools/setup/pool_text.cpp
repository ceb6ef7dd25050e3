/*
 * Turns UTF-8 text into the single-byte code page 437 text that the pool's files store, or into a
 * message saying why it cannot be stored. ToPoolText walks the input character by character
 * through DecodeUtf8, and the first character that fails ends the walk. The bytes gathered up to
 * there stay in the result, so a caller has to look at problem before it uses bytes.
 */
#include "setup/pool_text.h"

#include <cstdio>

#include "base/cp437.h"

namespace scorvane::setup {

namespace {

std::string CodePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::string Quoted(std::string_view utf8) { return "\"" + std::string(utf8) + "\""; }

}  // namespace

// The lead byte is read unchecked, so pos must lie inside bytes. On failure pos stays where it
// was.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(pos);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07u;
  } else {
    return std::nullopt;
  }
  if (pos + static_cast<size_t>(length) > bytes.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    // Each following byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9, an e with
    // an acute accent.
    ch = (ch << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by the sequence's length: E0 80 80 decodes to 0, below the 0x800 that needs three
  // bytes, and is refused.
  if (ch < kSmallest[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
    return std::nullopt;
  }
  pos += static_cast<size_t>(length);
  return ch;
}

PoolText ToPoolText(std::string_view utf8) {
  PoolText text;
  size_t pos = 0;
  int characterNumber = 0;
  while (pos < utf8.size()) {
    ++characterNumber;
    size_t start = pos;
    std::optional<char32_t> ch = DecodeUtf8(utf8, pos);
    if (!ch) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(utf8[start]));
      text.problem = "is not UTF-8 text (byte " + std::string(byte) + " at character " +
                     std::to_string(characterNumber) + "); save the file as UTF-8";
      return text;
    }
    if (*ch == '"') {
      text.problem = Quoted(utf8) + " holds a double quote, which the pool's files cannot store";
      return text;
    }
    if (*ch < 32 || *ch == 127) {
      text.problem = Quoted(utf8) + " holds the control character " + CodePoint(*ch);
      return text;
    }
    int code = UnicodeToCp437(*ch);
    std::string_view shown = utf8.substr(start, pos - start);
    if (code < 0) {
      text.problem = Quoted(utf8) + " holds '" + std::string(shown) + "' (" + CodePoint(*ch) +
                     "), which code page 437 does not have";
      return text;
    }
    // Tests the converted code, not the character: code page 437 also has printable symbols at
    // these positions, which the check on *ch lets through.
    if (code < 32 || code == 127) {
      text.problem = Quoted(utf8) + " holds '" + std::string(shown) +
                     "', which would reach the printer as a control code";
      return text;
    }
    text.bytes += static_cast<char>(code);
  }
  return text;
}

}  // namespace scorvane::setup
