#pragma once

#include <string>

#include "console/console.h"
#include "console/printer_channel.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// The state of one run of the program, handed to every operation: the pool, the totals and the
// services. Nothing else is shared, so tests can run many programs in one
// process.
struct Program {
  Program(Console& consoleService, PrinterChannel& printerService, FileSystem& fileService)
      : console(consoleService), printer(printerService), files(fileService) {}

  PoolData pool;
  StandingsTable standings;
  Console& console;
  PrinterChannel& printer;
  FileSystem& files;
};

}  // namespace scorvane
