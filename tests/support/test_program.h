#pragma once

#include "console/console.h"
#include "console/printer_channel.h"
#include "program/program.h"
#include "support/crashing_file_system.h"
#include "support/failing_file_system.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"

namespace scorvane::testing {

// One program over a headless terminal, a memory printer and memory files. `files` is the disk,
// whose operations are recorded and can be made to fail; the program reaches it through
// `programFiles`, which a test can make crash. Tests that run a table of cases, each from a fresh
// start, make one per case.
struct TestProgram {
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink printerSink;
  PrinterChannel printer{printerSink, console};
  FailingFileSystem files;
  CrashingFileSystem programFiles{files};
  Program program{console, printer, programFiles};
};

}  // namespace scorvane::testing
