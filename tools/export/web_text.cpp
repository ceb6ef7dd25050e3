#include "export/web_text.h"

#include "base/cp437.h"

namespace scorvane::exporting {

std::string Utf8FromPoolText(std::string_view cp437) { return Cp437TextToUtf8(cp437); }

std::string HtmlEscaped(std::string_view utf8) {
  std::string escaped;
  for (char c : utf8) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string Html(std::string_view cp437) { return HtmlEscaped(Utf8FromPoolText(cp437)); }

}  // namespace scorvane::exporting
