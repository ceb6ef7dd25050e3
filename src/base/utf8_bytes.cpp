/*
 * Decodes a single UTF-8 character strictly, moving the caller's position only on success.
 */
#include "base/utf8_bytes.h"

namespace scorvane {

// The position must lie inside the text, as the lead byte is read before any length check. E2 82
// AC gives 2, then 0x82, then 0x20AC.
std::optional<char32_t> DecodeUtf8(std::string_view bytes, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  unsigned char lead = byte(pos);
  int length = 0;
  char32_t ch = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07u;
  } else {
    // These are continuation bytes, or leads that could only begin an overlong form or a value
    // past U+10FFFF.
    return std::nullopt;
  }
  if (pos + static_cast<size_t>(length) > bytes.size()) return std::nullopt;
  for (int i = 1; i < length; ++i) {
    unsigned char next = byte(pos + static_cast<size_t>(i));
    if ((next & 0xC0u) != 0x80u) return std::nullopt;
    ch = (ch << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // E0 80 80 passes the byte checks but yields 0, below the 0x800 that three bytes require.
  if (ch < kSmallest[length] || (ch >= 0xD800 && ch <= 0xDFFF) || ch > 0x10FFFF) {
    return std::nullopt;
  }
  pos += static_cast<size_t>(length);
  return ch;
}

}  // namespace scorvane
