#pragma once

#include <cstdlib>

namespace scorvane {

// Whether the user turned colour off for every program: NO_COLOR set to anything but an empty
// text. The module then draws its screens in brightness and reverse video only; the front end
// leaves its progress bar undrawn over itself.
inline bool ColourTurnedOff() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour != nullptr && noColour[0] != '\0';
}

}  // namespace scorvane
