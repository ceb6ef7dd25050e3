#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scorvane::common {

// A text of the pool's files: code page 437 bytes of printable characters (32 to 126, 128 to
// 255) with no double quote. Codes below 32 and 127 would reach the printer as control codes (26
// even ends a file for the module's reader), and a double quote would end the text field early.
struct PoolText {
  std::string bytes;    // the code page 437 form, when it has one
  std::string problem;  // empty when the text can be stored; otherwise why not
  bool ok() const { return problem.empty(); }
};

// Converts UTF-8 input (the spreadsheet's files, the command line) to a pool text.
PoolText ToPoolText(std::string_view utf8);

// The same for a name, where the closest spelling will do: a character that code page 437 does
// not have becomes its closest Latin spelling ("Kim Sørensen" is "Kim Sorensen",
// latin_spelling.h); one without a spelling is refused, as are a double quote and the control
// characters.
PoolText ToClosestPoolText(std::string_view utf8);

// What the module's screens and printouts have room for, in characters.
inline constexpr size_t kModuleTeamNameWidth = 15;         // the game list of the results entry
inline constexpr size_t kModuleShortNameWidth = 4;         // the spreadsheet's column heading
inline constexpr size_t kModuleParticipantNameWidth = 21;  // the spreadsheet row, before its picks

// What the module's files hold of a name as given: its closest pool text, cut to `width`
// characters (0: kept whole) without the blanks the cut leaves at its end. "Jacksonville Jaguars"
// is "Jacksonville Ja" in 15.
PoolText ToModuleName(std::string_view utf8, size_t width);

}  // namespace scorvane::common
