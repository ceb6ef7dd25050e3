#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "1": the stored standings on the screen or the printer.
void RunStandingsReport(Program& program);
// The report from its output question on, as the what-if scenario enters it (rows 1 to 4 drawn,
// whatIfGame and whatIfVerb set, the keys sorted). Ends with the closing reset.
void StandingsOutputQuestion(Program& program);

}  // namespace scorvane
