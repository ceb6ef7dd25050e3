#pragma once

#include "program/program.h"

namespace scorvane {

// Main menu choice "2": the complete spreadsheet of all picks, in 1 to 10 copies.
void RunSpreadsheetPrint(Program& program);

}  // namespace scorvane
