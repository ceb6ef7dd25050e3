#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scorvane::exporting {

// The UTF-8 form of a pool text (code page 437 bytes).
std::string Utf8FromPoolText(std::string_view cp437);

// A UTF-8 text made safe for HTML element content and for attribute values in double or single
// quotes: & < > " ' become character references.
std::string HtmlEscaped(std::string_view utf8);

// A pool text as HTML: converted to UTF-8, then escaped.
std::string Html(std::string_view cp437);

// "1 game", "3 games": the count and the word that goes with it.
std::string Counted(long long count, const std::string& one, const std::string& many);

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& items);

}  // namespace scorvane::exporting
