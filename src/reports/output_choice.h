#pragma once

#include <string_view>

#include "console/console.h"

namespace scorvane {

// The question whether a listing goes to the screen or the printer: the question on row 7 from
// the given column, the two choices, the rule on row 16, and the answer field on row 12 from
// column 60. "S", "s", "P" and "p" are taken; anything else is asked again without a word.
// Returns true for the printer.
bool AskScreenOrPrinter(Console& console, std::string_view question, int questionColumn);

}  // namespace scorvane
