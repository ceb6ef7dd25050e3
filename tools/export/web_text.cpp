/*
 * Joins the code page conversion to the shared HTML escaping for the exported texts.
 */
#include "export/web_text.h"

#include "base/cp437.h"

namespace scorvane::exporting {

std::string Utf8FromPoolText(std::string_view cp437) { return Cp437TextToUtf8(cp437); }

std::string Html(std::string_view cp437) { return HtmlEscaped(Utf8FromPoolText(cp437)); }

}  // namespace scorvane::exporting
