#pragma once

#include <string>

#include "console/console.h"
#include "console/printer_channel.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// The state of one run of the program, handed to every operation: the pool, the totals, the
// what-if marker and the services. Nothing else is shared, so tests can run many programs in one
// process.
struct Program {
  Program(Console& consoleService, PrinterChannel& printerService, FileSystem& fileService)
      : console(consoleService), printer(printerService), files(fileService) {}

  PoolData pool;
  StandingsTable standings;
  // The what-if marker: 0, or the ResultLog slot of the hypothetical game while the totals in
  // memory include it; set by the what-if, back to 0 after the standings report's closing
  // reset. A record for whoever looks at the program: the report is handed the game itself.
  int whatIfGame = 0;
  std::string whatIfVerb;  // "WINS" or "TIES"

  Console& console;
  PrinterChannel& printer;
  FileSystem& files;
};

}  // namespace scorvane
