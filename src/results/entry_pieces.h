#pragma once

#include "console/console.h"
#include "pool/pool_data.h"

namespace scorvane {

// The screen pieces of the entry of a game, in the results update and in the what-if.

// Bell and a warning on the message line (row 24), no line end.
void AlreadyWinnerWarning(Console& console);
void OpponentWarning(Console& console);
void TeamNumberWarning(Console& console);

// The games in two halves from the cursor (row 6, column 1): games 1 to 9 on the left, 10 to 18
// from column 40. teamNames is indexed by team number from 1.
void GameList(Console& console, const TeamNameTable& teamNames, int teamCount);

}  // namespace scorvane
