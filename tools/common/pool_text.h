#pragma once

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

}  // namespace scorvane::common
