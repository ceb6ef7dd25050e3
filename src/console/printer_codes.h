#pragma once

#include <string_view>

namespace scorvane::printer_codes {

// The control codes the reports send to the line printer.
inline constexpr std::string_view kReset = "\x1b@";
inline constexpr std::string_view kEmphasisOn = "\x1b\x45";   // ESC "E"
inline constexpr std::string_view kEmphasisOff = "\x1b\x46";  // ESC "F"
inline constexpr std::string_view kDoubleWidth = "\x0e";      // SO: to the end of the line
inline constexpr std::string_view kCondensedOn = "\x0f";      // SI
inline constexpr std::string_view kCondensedOff = "\x12";     // DC2
inline constexpr std::string_view kOneDirectionOn{"\x1bU\x01", 3};
inline constexpr std::string_view kOneDirectionOff{"\x1bU\x00", 3};
inline constexpr std::string_view kLineFeed = "\n";
inline constexpr std::string_view kFormFeed = "\f";

}  // namespace scorvane::printer_codes
