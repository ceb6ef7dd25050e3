#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace scorvane::exporting {

using common::Counted;
using common::HtmlEscaped;
using common::Listed;

// The UTF-8 form of a pool text (code page 437 bytes).
std::string Utf8FromPoolText(std::string_view cp437);

// A pool text as HTML: converted to UTF-8, then escaped.
std::string Html(std::string_view cp437);

}  // namespace scorvane::exporting
