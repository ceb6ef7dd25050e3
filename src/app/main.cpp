#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <utility>

#include "app/run_program.h"
#include "console/console.h"
#include "console/lpt_printer_sink.h"
#include "console/ncurses_terminal.h"
#include "console/printer_channel.h"

// The pool operation module. It has no command line: the pool and the screen colours come from
// the hand-over file TRANSFER in the current directory. It answers --help and --version only, as
// an installed program does; any other argument is left alone, as before.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("scorvane " SCORVANE_VERSION);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(
        "Usage: scorvane\n"
        "The pool operation module: a full-screen program on the terminal that takes the results\n"
        "of a pool's games and shows or prints its standings. It takes no arguments: it starts in\n"
        "the folder of a pool handed over in the file TRANSFER, which scorvane-pool open (or\n"
        "create --start) writes before starting it. See scorvane(1) and scorvane-pool(1).\n",
        stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("scorvane: this program needs a terminal; start it in one.\n", stderr);
    return 2;
  }
  try {
    scorvane::NcursesTerminal terminal;
    scorvane::Console console(terminal);
    // A stalled printer hears the keyboard: F5 and a stop act as at the next print step.
    scorvane::PrinterWaits printerWaits;
    printerWaits.stopRequested = &scorvane::NcursesTerminal::StopSignalled;
    printerWaits.wakeDescriptors = terminal.WakeDescriptors();
    printerWaits.onWake = [&console] { console.PrintStepBoundary(); };
    scorvane::LptPrinterSink printerSink("LPT1", std::move(printerWaits));
    scorvane::PrinterChannel printer(printerSink, console);
    // The pool's files are those of the current folder, where the module was started.
    switch (scorvane::RunProgramInFolder(".", console, printer)) {
      case scorvane::ProgramOutcome::kLeft:
        terminal.EndCleared();
        return 0;
      case scorvane::ProgramOutcome::kEndedOnError:
        terminal.EndKeepingScreen();
        return 1;
      case scorvane::ProgramOutcome::kEndedWithoutHandOver:
        terminal.EndKeepingScreen();
        std::fputs(
            "No pool was handed over (no TRANSFER here); open one with: scorvane-pool open\n",
            stderr);
        return 1;
      case scorvane::ProgramOutcome::kStopped:
        terminal.EndCleared();
        return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "scorvane: %s\n", failure.what());
  }
  return 1;
}
