#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace scorvane::common {

// The front end reads and writes UTF-8 (the operator's files, the terminal, the pages); these
// count and cut it by characters, not bytes.

// Decodes one UTF-8 character starting at pos and moves pos past it; nothing when the bytes there
// are not UTF-8 (pos is then unchanged).
std::optional<char32_t> DecodeUtf8(std::string_view bytes, size_t& pos);

// The number of characters of a UTF-8 text (the bytes that do not continue a character).
size_t CharacterCount(std::string_view utf8);

// The text cut to at most `characters` characters, its last one an ellipsis when cut.
std::string Shortened(std::string_view utf8, size_t characters);

}  // namespace scorvane::common
