#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "3": the guard screen, then the entry and storing of games until the operator
// stops or every game has its result.
void RunResultsUpdate(Program& program);

}  // namespace scorvane
