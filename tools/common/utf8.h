#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "base/utf8_bytes.h"

namespace scorvane::common {

// The front end reads and writes UTF-8 (the operator's files, the terminal, the pages); these
// count and cut it by characters, not bytes.

using scorvane::DecodeUtf8;  // base/utf8_bytes.h

// The number of characters of a UTF-8 text (the bytes that do not continue a character).
size_t CharacterCount(std::string_view utf8);

// The text cut to at most `characters` characters, its last one an ellipsis when cut.
std::string Shortened(std::string_view utf8, size_t characters);

// The most characters of an operator's input that a message quotes: a name, a cell or a line
// of a file is told in full up to this (a pool's longest name has 21, a line of a mailed pick
// some 50), a longer one is cut.
inline constexpr size_t kShownInputCharacters = 60;

// A text as a terminal may show it on one line: a control character (C0, DEL, C1) as its code
// (\x1B, \u009B), a byte that is not UTF-8 as U+FFFD, the rest as it is. Every name that comes
// from the file system or the command line (a pool's, a folder's, a file's) is shown so: a file
// named with an escape sequence can then neither write to the clipboard nor clear the screen.
std::string VisibleText(std::string_view text);

// An operator's input as a message shows it: cut to kShownInputCharacters with an ellipsis, so
// that a cell of a megabyte is not echoed whole, and every character shown on one line as it
// is safe on a terminal: a control character as its code (\x1B, \u009B), a byte that is not
// UTF-8 as U+FFFD.
std::string ShownInput(std::string_view text);

// ShownInput in double quotes: how every refusal quotes what it was given.
std::string QuotedInput(std::string_view text);

// The text in lines that end by column `width`, broken at blanks, each line starting at column
// `indent`: the first after what the caller wrote before it, the others led by `indent` blanks. A
// word longer than a line stands on a line of its own. The lines are joined by '\n', without one
// at the end.
std::string Wrapped(std::string_view utf8, size_t width, size_t indent = 0);

}  // namespace scorvane::common
