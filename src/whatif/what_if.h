#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "4": the standings one hypothetical result would give. Writes no file.
void RunWhatIf(Program& program);

}  // namespace scorvane
