/*
 * Counts, cuts, wraps and displays UTF-8 text by characters. Counting and cutting look only at
 * which bytes continue a character, while the display functions decode each one. VisibleText and
 * ShownInput both go through AppendVisible, so a control code or a stray byte looks the same in
 * either; ShownInput adds the limit and QuotedInput the quotes.
 */
#include "common/utf8.h"

#include <algorithm>
#include <cstdio>

namespace scorvane::common {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx.
bool ContinuesACharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u; }

}  // namespace

size_t CharacterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return !ContinuesACharacter(c); }));
}

std::string Shortened(std::string_view utf8, size_t characters) {
  size_t count = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (ContinuesACharacter(utf8[i])) continue;
    if (++count == characters) {
      // The character that reaches the limit stays if the text ends with it; otherwise the
      // ellipsis takes its place. "Anna" cut to 3 gets here at the second n and becomes "An" and
      // the ellipsis.
      size_t rest = i + 1;
      while (rest < utf8.size() && ContinuesACharacter(utf8[rest])) ++rest;
      if (rest == utf8.size()) return std::string(utf8);
      return std::string(utf8.substr(0, i)) + "\u2026";
    }
  }
  return std::string(utf8);
}

namespace {

// Appends the character at pos as VisibleText shows it and moves pos past it.
void AppendVisible(std::string_view text, size_t& pos, std::string& shown) {
  const size_t start = pos;
  std::optional<char32_t> ch = DecodeUtf8(text, pos);
  if (!ch) {
    // Steps over one byte, so the callers' loops move on past input that can't be decoded.
    ++pos;
    shown += "\uFFFD";
  } else if (*ch < 0x20 || (*ch >= 0x7F && *ch < 0xA0)) {
    char code[8];
    const auto value = static_cast<unsigned>(*ch);
    if (value < 0x80) {
      std::snprintf(code, sizeof code, "\\x%02X", value);
    } else {
      std::snprintf(code, sizeof code, "\\u%04X", value);
    }
    shown += code;
  } else {
    shown.append(text.substr(start, pos - start));
  }
}

}  // namespace

std::string VisibleText(std::string_view text) {
  std::string shown;
  size_t pos = 0;
  while (pos < text.size()) AppendVisible(text, pos, shown);
  return shown;
}

std::string ShownInput(std::string_view text) {
  std::string shown;
  size_t characters = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (characters + 1 == kShownInputCharacters) {
      // The last place holds the text's last character, or the ellipsis when more follow.
      size_t next = pos;
      // Decodes from a copy of the position, as pos must still point at this character for
      // AppendVisible.
      bool last = DecodeUtf8(text, next) && next == text.size();
      if (!last) return shown + "\u2026";
    }
    // Counts characters of the input, not columns: an escape character takes one place though it
    // is shown as four.
    ++characters;
    AppendVisible(text, pos, shown);
  }
  return shown;
}

std::string QuotedInput(std::string_view text) { return "\"" + ShownInput(text) + "\""; }

std::string Wrapped(std::string_view utf8, size_t width, size_t indent) {
  std::string text;
  // A line holds a word exactly when lineLength is above indent. Both tests below rely on this, so
  // a word too long for the width starts no second break on an empty line.
  size_t lineLength = indent;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find(' ', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view word = utf8.substr(start, end - start);
    start = end + 1;
    // Blanks in a row give empty words; skipping them leaves one blank between words and none at
    // the ends.
    if (word.empty()) continue;
    const size_t length = CharacterCount(word);
    if (lineLength > indent && lineLength + 1 + length > width) {
      text += '\n' + std::string(indent, ' ');
      lineLength = indent;
    } else if (lineLength > indent) {
      text += ' ';
      ++lineLength;
    }
    text += word;
    lineLength += length;
  }
  return text;
}

}  // namespace scorvane::common
