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

// The text cut to at most `characters` characters, its last one an ellipsis when cut.
std::string Shortened(std::string_view utf8, size_t characters);

// One field of a CSV line. A text that a spreadsheet would take for a formula (it begins with =,
// +, -, @, a tab or a carriage return) gets a leading apostrophe; a field with a comma, a double
// quote or a line break is quoted, its quotes doubled.
std::string CsvText(std::string_view utf8);
// A whole CSV line of fields already formed (CsvText, or digits), ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace scorvane::exporting
