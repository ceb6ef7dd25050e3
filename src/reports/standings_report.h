#pragma once

#include "program/program.h"

namespace scorvane {

// The game a what-if adds to the stored ones: its ResultLog slot (gamesPlayed + 1, teams
// entered) and whether it ends tied.
struct Hypothetical {
  int game = 0;
  bool tie = false;
};

// "TIES" or "WINS", as the what-if heading says it.
const char* HypotheticalVerb(const Hypothetical& whatIf);

// Main menu choice "1": the stored standings on the screen or the printer.
void RunStandingsReport(Program& program);

// The report from its output question on, rows 1 to 4 already drawn: the stored standings when
// whatIf is null, else the standings with the hypothetical game, whose totals and sorted keys are
// in program.standings; the places then follow the keys and standingsOrder is set from them.
// A listing that runs to its end finishes with the closing reset: the what-if marker and every
// participant's totals are 0 for the next operation. F5 while printing leaves them as they are.
void ListStandings(Program& program, const Hypothetical* whatIf);

}  // namespace scorvane
