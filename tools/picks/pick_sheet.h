#pragma once

#include <string>

#include "picks/week.h"

namespace scorvane::picks {

// The week's paper pick sheet as a PDF file (US letter): the title, the participant's name (or a
// line to write it on), the deadline, the games with a box to tick beside each team and a box for
// the points, the points 1 to N to cross off as they are used, and the tiebreaker when the week
// asks for one. One page per participant of the week, or one blank sheet when it has none.
// Throws Refusal when the file cannot be written.
void WritePickSheet(const Week& week, const std::string& path);

}  // namespace scorvane::picks
