#pragma once

#include <string>

#include "app/main_menu.h"
#include "program/program.h"

namespace scorvane {

enum class ProgramOutcome {
  kLeft,          // the operator chose "E": the screen is cleared, white on black
  kEndedOnError,  // the recovery screen ended the program; it stays on the display
  // The same, when there was no hand-over file TRANSFER to start from: nothing named a pool.
  kEndedWithoutHandOver,
  kStopped,  // the terminal went away or the program was told to stop
};

// Runs the operation of a menu choice (not kExit).
void RunOperation(Program& program, MenuChoice choice);

// The whole program: start-up, then the main menu until the operator leaves. Every numbered error
// lands here and shows the recovery screen; F5 actions land here and show the menu again.
ProgramOutcome RunProgram(Program& program);

// The module on the pool of a folder ("." for the current one, where it was started): the folder
// opened, then RunProgram on its files. A folder that cannot be opened shows the recovery screen
// as every failure does.
ProgramOutcome RunProgramInFolder(const std::string& folder, Console& console,
                                  PrinterChannel& printer);

}  // namespace scorvane
