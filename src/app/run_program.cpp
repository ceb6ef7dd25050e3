/*
 * Drives the program from opening the folder to its outcome. RunProgram holds the pool's lock
 * while it runs start-up, the menu and the chosen operations, each through Guarded, which closes
 * the printer and turns a failure into the recovery screen. Guarded's Step then tells the loop
 * whether to go on, redraw the menu or end. ProgramEnd passes through Guarded and becomes
 * kStopped.
 */
#include "app/run_program.h"

#include <exception>
#include <optional>
#include <string>

#include "app/start_up.h"
#include "base/error.h"
#include "base/error_locations.h"
#include "console/recovery.h"
#include "pool/pool_files.h"
#include "pool/pool_lock.h"
#include "pool/posix_file_system.h"
#include "reports/pick_listing.h"
#include "reports/results_list.h"
#include "reports/spreadsheet.h"
#include "reports/standings_report.h"
#include "results/results_update.h"
#include "whatif/what_if.h"

namespace scorvane {

namespace {

// A fault that is not one of the numbered conditions (a bug, memory exhausted): the internal
// recovery screen with the number of an internal error.
constexpr int kInternalErrorNumber = 51;

// Closes the printer when an operation ends, is abandoned or fails.
class PrinterClosed {
 public:
  explicit PrinterClosed(PrinterChannel& printer) : printer_(printer) {}
  // Swallows a failure to close: the destructor also runs while another exception unwinds, and one
  // escaping from here would terminate the process.
  ~PrinterClosed() {
    try {
      printer_.Close();
    } catch (...) {
    }
  }
  PrinterClosed(const PrinterClosed&) = delete;
  PrinterClosed& operator=(const PrinterClosed&) = delete;

 private:
  PrinterChannel& printer_;
};

enum class Step { kDone, kShowMenu, kEnd };

// Runs one step of the program and turns its failures into the recovery screen.
template <typename Body>
Step Guarded(Program& program, Body body) {
  int number = 0;
  int location = 0;
  std::string note;
  try {
    // Lives inside the try block, so the printer is closed before a handler runs and before the
    // recovery screen waits for a key.
    PrinterClosed closed(program.printer);
    body();
    return Step::kDone;
  } catch (const ReturnToMenu&) {
    return Step::kShowMenu;
  } catch (const PoolInUse& failure) {
    number = failure.number();
    location = failure.location();
    note = failure.message() + ".";
  } catch (const NumberedError& failure) {
    number = failure.number();
    location = failure.location();
  } catch (const ProgramEnd&) {
    // Rethrown so that no recovery screen waits for a key from a terminal that may be gone.
    throw;
  } catch (const std::exception&) {
    number = kInternalErrorNumber;
    location = location::kUnexpectedFailure;
  }
  // The recovery screen runs outside the try block, so a ReturnToMenu thrown from it would escape
  // RunProgram too, which catches only ProgramEnd. Disarming the key beforehand prevents that.
  program.console.trap().Disarm();
  return RunRecoveryScreen(program.console, number, location, note) ? Step::kShowMenu : Step::kEnd;
}

void LeaveProgram(Console& console) {
  console.Clear();
  console.Locate(1, 1);
  console.SetColours({7, 0, 0});
  console.Clear();
  console.Show();
}

}  // namespace

void RunOperation(Program& program, MenuChoice choice) {
  switch (choice) {
    case MenuChoice::kStandings:
      RunStandingsReport(program);
      break;
    case MenuChoice::kSpreadsheet:
      RunSpreadsheetPrint(program);
      break;
    case MenuChoice::kUpdateResults:
      RunResultsUpdate(program);
      break;
    case MenuChoice::kWhatIf:
      RunWhatIf(program);
      break;
    case MenuChoice::kResultsList:
      RunResultsList(program);
      break;
    case MenuChoice::kPickListing:
      RunPickListing(program);
      break;
    case MenuChoice::kExit:
      break;
  }
}

ProgramOutcome RunProgram(Program& program) {
  try {
    // Held to the program's end, whichever way it ends.
    PoolLock poolLock;
    if (Guarded(program, [&] { poolLock = StartUp(program); }) == Step::kEnd) {
      // Start-up takes the pool's name only from a whole hand-over record, and deletes the file
      // only after that.
      bool handOverMissing = program.pool.poolName.empty() && !program.files.Exists(kTransferFile);
      return handOverMissing ? ProgramOutcome::kEndedWithoutHandOver
                             : ProgramOutcome::kEndedOnError;
    }
    for (;;) {
      MenuChoice choice = MenuChoice::kExit;
      Step step = Guarded(program, [&] { choice = ShowMainMenu(program); });
      if (step == Step::kEnd) return ProgramOutcome::kEndedOnError;
      if (step == Step::kShowMenu) continue;
      if (choice == MenuChoice::kExit) {
        LeaveProgram(program.console);
        return ProgramOutcome::kLeft;
      }
      // An operation that finished and one that was abandoned both fall through to the next turn
      // of the loop, which draws the menu again.
      if (Guarded(program, [&] { RunOperation(program, choice); }) == Step::kEnd) {
        return ProgramOutcome::kEndedOnError;
      }
    }
  } catch (const ProgramEnd&) {
    return ProgramOutcome::kStopped;
  }
}

ProgramOutcome RunProgramInFolder(const std::string& folder, Console& console,
                                  PrinterChannel& printer) {
  // Optional, so that opening the folder can fail inside the try block while the opened file
  // system outlives it for RunProgram.
  std::optional<PosixFileSystem> files;
  try {
    files.emplace(folder);
  } catch (const NumberedError& failure) {
    // RunProgram is not yet running here to catch a stop, so ProgramEnd needs its own handler. The
    // screen's answer is not used, since without a folder there is nothing to continue with.
    try {
      console.trap().Disarm();
      RunRecoveryScreen(console, failure.number(), failure.location());
    } catch (const ProgramEnd&) {
      return ProgramOutcome::kStopped;
    }
    return ProgramOutcome::kEndedOnError;
  }
  Program program(console, printer, *files);
  return RunProgram(program);
}

}  // namespace scorvane
