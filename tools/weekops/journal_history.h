#pragma once

#include <string>
#include <vector>

#include "common/shown_names.h"
#include "pool/pool_journal.h"

namespace scorvane::weekops {

// The pool's journal for the terminal, a change after another in the order they were made: a line
// with the time (UTC), the user, the command and what changed, then the reason and each place
// that moved, indented. Texts are shown with their control characters as escapes, so that no line
// of the journal can steer the terminal.
//   2026-09-07 18:22:05 UTC  ann  correct  game 3: was BEARS defeated LIONS, now ...
//       reason: typed the wrong team
//       ANN TREMAINE: 2 -> 1, 40 -> 45 points
// The journal holds the names as the module's files do; with the pool's names to show, each team
// and participant is shown by them instead ("Jacksonville Jaguars" for "Jacksonville Ja").
std::vector<std::string> HistoryLines(const Journal& journal,
                                      const common::ShownNames* names = nullptr);

}  // namespace scorvane::weekops
