#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scorvane::common {

// What the operator types is matched with letters A to Z in either case: "gulls" is "GULLS".
// Other bytes (accented letters included) are compared as they are.

// The text without the blanks and tabs around it.
std::string Trimmed(std::string_view text);

// Whether the two texts are the same but for the case of the letters A to Z.
bool SameIgnoringCase(std::string_view a, std::string_view b);

// The text with A to Z as a to z.
std::string LowerCase(std::string_view text);

// How many characters must be inserted, removed or replaced to turn one text into the other,
// A to Z compared without case (bytes, which is close enough for a suggestion).
size_t EditDistanceIgnoringCase(std::string_view from, std::string_view to);

// Items as a sentence lists them: "A", "A and B", "A, B and C"; numbers the same: "2, 5 and 7".
std::string Listed(const std::vector<std::string>& items);
std::string Listed(const std::vector<int>& values);

// A UTF-8 text made safe for HTML element content and for attribute values in double or single
// quotes: & < > " ' become character references.
std::string HtmlEscaped(std::string_view utf8);

// A count as people write it, the digits in groups of three: "43,046,721".
std::string Grouped(std::uint64_t count);

// A count in words that agree with it: "1 participant", "2 participants" (the plural given when
// it is not the word and an s).
std::string Counted(long long count, const std::string& one, const std::string& many = "");

}  // namespace scorvane::common
