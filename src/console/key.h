#pragma once

#include <cstdint>

namespace scorvane {

// One key press as the program sees it: a character code, or an extended key (a key without a
// character code, such as a function key) given by its scan code.
struct Key {
  bool extended = false;
  std::uint8_t code = 0;  // the character code, or the scan code of an extended key

  static constexpr Key Char(std::uint8_t c) { return Key{false, c}; }
  static constexpr Key Extended(std::uint8_t scan) { return Key{true, scan}; }
  bool operator==(const Key&) const = default;
};

inline constexpr std::uint8_t kScanF5 = 63;
inline constexpr Key kKeyF5 = Key::Extended(kScanF5);
inline constexpr Key kKeyEnter = Key::Char(13);
inline constexpr Key kKeyBackspace = Key::Char(8);

}  // namespace scorvane
