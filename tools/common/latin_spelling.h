#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scorvane::common {

// How a name is spelt where only plain Latin letters will do (a file name, the pool's files):
// each letter in the closest spelling that people use for it when they cannot type it. One small
// table of the Latin letters with marks (ø → o, ł → l, ß → ss, Æ → AE, ñ → n), of the Greek and
// the Cyrillic alphabets (Ж → Zh) and of typographic punctuation (’ → ', – → -); marks that
// combine with the letter before them spell as nothing.

// The closest ASCII spelling of one character: ASCII is itself, a character the table knows
// its spelling (one to three characters, or empty for a combining mark), anything else nothing
// (a Chinese character, an emoji).
std::optional<std::string_view> LatinSpelling(char32_t ch);

// A UTF-8 text in the closest ASCII spelling of each of its characters ("Isabel Núñez" →
// "Isabel Nunez"); a character the table does not know, and a byte that is not UTF-8, stay as
// they are.
std::string LatinSpelled(std::string_view utf8);

}  // namespace scorvane::common
