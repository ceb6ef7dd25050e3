#pragma once

#include "program/program.h"

namespace scorvane {

// Takes over the hand-over record from TRANSFER and deletes the file, shows the loading screen
// and loads the pool's .CUR, .DAT and (when results exist) .RES files. A store that a crash cut
// short is completed or undone first, so the pool read is wholly before or after its last game.
void StartUp(Program& program);

}  // namespace scorvane
