#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scorvane {

// The Unicode character each code page 437 byte shows as; codes 1 to 31 and 127 are their
// glyphs (smileys, arrows, the house), never control codes. Code 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The UTF-8 form of the glyph, for a terminal.
std::string_view Cp437ToUtf8(std::uint8_t byte);
// The UTF-8 form of a text held in the code page (a pool's names and titles), for a terminal,
// a spreadsheet or a page.
std::string Cp437TextToUtf8(std::string_view text);
// The code page 437 byte of a Unicode character, or -1 when the code page has none. Characters
// below 128 are their own codes; the glyphs of codes 1 to 31 and 127 give those codes.
int UnicodeToCp437(char32_t ch);

}  // namespace scorvane
