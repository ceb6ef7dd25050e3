#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace scorvane {

// A character's UTF-8 bytes, both ways.

// The UTF-8 form of one Unicode character, held without the heap so that tables of them can be
// made at compile time (the code page's glyphs) and a character written where it is needed.
struct Utf8Bytes {
  std::array<char, 4> bytes{};
  std::uint8_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

constexpr Utf8Bytes EncodeUtf8(char32_t ch) {
  Utf8Bytes utf8;
  auto put = [&utf8](unsigned value) {
    utf8.bytes[utf8.size++] = static_cast<char>(static_cast<unsigned char>(value));
  };
  auto code = static_cast<unsigned>(ch);
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
  return utf8;
}

// Decodes one UTF-8 character starting at pos and moves pos past it; nothing when the bytes there
// are not UTF-8 (an overlong form, a surrogate, beyond U+10FFFF, cut short; pos is then
// unchanged).
std::optional<char32_t> DecodeUtf8(std::string_view bytes, size_t& pos);

}  // namespace scorvane
