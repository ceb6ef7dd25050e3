#pragma once

#include "program/program.h"

namespace scorvane {

// Writes the confirmed game (ResultLog entry gamesPlayed) to the pool's files as one step, all
// from memory: .RES with ResultLog entries 1 to gamesPlayed, .STA in standings order, .CUR with
// the raised gamesPlayed. Fills
// standingsOrder from the sorted keys. A failure at any moment leaves the files, at the next
// start, all as before the game or all as after it (see pool/store_transaction.h).
void StoreResults(Program& program);

// The whole of storing a confirmed game, under its three progress texts: applies it to the
// totals, sorts the standings and stores the files. The game is already counted in gamesPlayed.
void CalculateAndStore(Program& program, bool tie);

}  // namespace scorvane
