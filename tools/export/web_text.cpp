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

std::string Shortened(std::string_view utf8, size_t characters) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0u) == 0x80u) continue;
    if (++count == characters) {
      size_t rest = i + 1;
      while (rest < utf8.size() && (static_cast<unsigned char>(utf8[rest]) & 0xC0u) == 0x80u)
        ++rest;
      if (rest == utf8.size()) return std::string(utf8);
      return std::string(utf8.substr(0, i)) + "\u2026";
    }
  }
  return std::string(utf8);
}

std::string CsvText(std::string_view utf8) {
  std::string text(utf8);
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
    text.insert(0, 1, '\'');
  }
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line + "\r\n";
}

}  // namespace scorvane::exporting
