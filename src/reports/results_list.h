#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "5": the stored results on the screen or the printer.
void RunResultsList(Program& program);

}  // namespace scorvane
