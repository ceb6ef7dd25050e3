#include "common/utf8.h"

#include <algorithm>

namespace scorvane::common {

namespace {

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
      size_t rest = i + 1;
      while (rest < utf8.size() && ContinuesACharacter(utf8[rest])) ++rest;
      if (rest == utf8.size()) return std::string(utf8);
      return std::string(utf8.substr(0, i)) + "\u2026";
    }
  }
  return std::string(utf8);
}

}  // namespace scorvane::common
