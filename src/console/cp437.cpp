/*
 * Widens a byte to char32_t; the other two conversions return constants.
 */
#include "console/cp437.h"

namespace scorvane {

char32_t Cp437ToUnicode(std::uint8_t byte) { return byte; }
std::string_view Cp437ToUtf8(std::uint8_t) { return " "; }
int UnicodeToCp437(char32_t) { return -1; }

}  // namespace scorvane
