#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "6": the participants by number, then one participant's printed pick report.
void RunPickListing(Program& program);

}  // namespace scorvane
