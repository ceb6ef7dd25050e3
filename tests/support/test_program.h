#pragma once

#include "console/console.h"
#include "console/printer_channel.h"
#include "pool/memory_file_system.h"
#include "program/program.h"
#include "support/crashing_file_system.h"
#include "support/headless_terminal.h"
#include "support/memory_printer_sink.h"

namespace scorvane::testing {

// One program over a headless terminal, a memory printer and memory files. `files` is what the
// disk holds; the program reaches it through `programFiles`, which a test can make crash. Tests
// that run a table of cases, each from a fresh start, make one per case.
struct TestProgram {
  HeadlessTerminal terminal;
  Console console{terminal};
  MemoryPrinterSink printerSink;
  PrinterChannel printer{printerSink, console};
  MemoryFileSystem files;
  CrashingFileSystem programFiles{files};
  Program program{console, printer, programFiles};
};

}  // namespace scorvane::testing
