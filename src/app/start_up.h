#pragma once

#include "pool/pool_lock.h"
#include "program/program.h"

namespace scorvane {

// Takes over the hand-over record from TRANSFER, takes the pool's lock and deletes the file,
// shows the loading screen and loads the pool's .CUR, .DAT and (when results exist) .RES files.
// A store that a crash cut short is completed or undone first, so the pool read is wholly before
// or after its last game. Returns the lock, to be held until the program ends. When another
// program holds it, throws PoolInUse with nothing deleted or changed: TRANSFER stays.
PoolLock StartUp(Program& program);

}  // namespace scorvane
