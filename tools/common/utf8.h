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

}  // namespace scorvane::common
