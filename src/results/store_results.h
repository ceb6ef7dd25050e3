#pragma once

#include "pool/program.h"

namespace scorvane {

// Writes the confirmed game (ResultLog entry gamesPlayed) to the pool's files as one step: .RES
// with the game appended, .STA in standings order, .CUR with the raised gamesPlayed.
void StoreResults(Program& program);

}  // namespace scorvane
