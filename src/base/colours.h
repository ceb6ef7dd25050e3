#pragma once

#include <cstdint>

namespace scorvane {

// Colour numbers of the 16-colour text palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red,
// 5 magenta, 6 brown, 7 white, 8 to 15 their bright forms; a foreground of 16 to 31 blinks.
struct Colours {
  int foreground = 7;
  int background = 0;
  int border = 0;
  bool operator==(const Colours&) const = default;
};

inline constexpr int kMaxForeground = 31;
inline constexpr int kMaxBackground = 7;
inline constexpr int kMaxBorder = 15;

inline bool ColoursAccepted(const Colours& c) {
  return c.foreground >= 0 && c.foreground <= kMaxForeground && c.background >= 0 &&
         c.background <= kMaxBackground && c.border >= 0 && c.border <= kMaxBorder;
}

}  // namespace scorvane
