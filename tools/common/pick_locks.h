#pragma once

#include "pool/kickoff_file.h"

namespace scorvane::common {

// When the picks of a week's games lock: from then on a game's pick and points are fixed, and
// shown to everyone. Each game at its own kickoff, or, in a week without kickoffs, every game at
// the week's deadline.
struct PickLocks {
  bool atDeadline = false;  // one deadline for the whole week, not each game's kickoff
  Kickoffs times{};         // game g's lock at index g - 1
};

}  // namespace scorvane::common
