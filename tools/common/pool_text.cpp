/*
 * Turns UTF-8 input into code page 437 bytes one character at a time and stops at the first
 * character that cannot be stored. Exact and closest conversion share one loop, and module names
 * are cut from its closest form. After a refusal `bytes` still holds what was converted before it,
 * so only `problem` tells failure.
 */
#include "common/pool_text.h"

#include <cstdio>

#include "base/cp437.h"
#include "common/latin_spelling.h"
#include "common/utf8.h"

namespace scorvane::common {

namespace {

std::string CodePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

enum class Spelling { kExact, kClosest };

PoolText ConvertedPoolText(std::string_view utf8, Spelling spelling) {
  PoolText text;
  size_t pos = 0;
  int characterNumber = 0;
  while (pos < utf8.size()) {
    ++characterNumber;
    // DecodeUtf8 moves pos on, so the start is kept to report the bad byte and to cut out the
    // character as typed.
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
      text.problem =
          QuotedInput(utf8) + " holds a double quote, which the pool's files cannot store";
      return text;
    }
    // Tested on the code point; the code page's own control codes are tested after conversion,
    // since U+263A passes here but becomes code 1.
    if (*ch < 32 || *ch == 127) {
      text.problem = QuotedInput(utf8) + " holds the control character " + CodePoint(*ch);
      return text;
    }
    int code = UnicodeToCp437(*ch);
    std::string_view shown = utf8.substr(start, pos - start);
    if (code < 0 && spelling == Spelling::kClosest) {
      if (std::optional<std::string_view> latin = LatinSpelling(*ch)) {
        // The plain quote test above saw only the typed character: a typographic quote such as
        // U+201C gets here and is spelt with a plain one.
        if (latin->find('"') != std::string_view::npos) {
          text.problem = QuotedInput(utf8) + " holds '" + std::string(shown) +
                         "', a double quote, which the pool's files cannot store";
          return text;
        }
        // A spelling is appended as it stands and skips the code checks below.
        text.bytes += *latin;
        continue;
      }
    }
    if (code < 0) {
      text.problem = QuotedInput(utf8) + " holds '" + std::string(shown) + "' (" + CodePoint(*ch) +
                     "), which code page 437 does not have";
      return text;
    }
    if (code < 32 || code == 127) {
      text.problem = QuotedInput(utf8) + " holds '" + std::string(shown) +
                     "', which would reach the printer as a control code";
      return text;
    }
    text.bytes += static_cast<char>(code);
  }
  return text;
}

}  // namespace

PoolText ToPoolText(std::string_view utf8) { return ConvertedPoolText(utf8, Spelling::kExact); }

PoolText ToClosestPoolText(std::string_view utf8) {
  return ConvertedPoolText(utf8, Spelling::kClosest);
}

PoolText ToModuleName(std::string_view utf8, size_t width) {
  PoolText text = ToClosestPoolText(utf8);
  if (width > 0 && text.bytes.size() > width) {
    // Cutting after conversion makes the width count characters, one byte each. "Green Bay
    // Packers" in 10 is first "Green Bay " and then loses its blank; a name that fits keeps any
    // blanks at its end.
    text.bytes.resize(width);
    while (!text.bytes.empty() && text.bytes.back() == ' ') text.bytes.pop_back();
  }
  return text;
}

}  // namespace scorvane::common
