#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "pdf/escp_interpreter.h"

namespace scorvane {

// The most PDF files one run writes: far more than a season of reports, few enough that a runaway
// input (printer resets without end) cannot fill the disk.
inline constexpr int kMaxPrintoutsPerRun = 1000;

struct PdfOptions {
  std::string prefix = "printout";  // the PDF files are prefix-1.pdf, prefix-2.pdf, ...
  std::string input = "-";          // the spool file; "-" reads inputFd
  // When the writer closes the spool (a FIFO), the printout under way ends; the spool is opened
  // again for the next one, until the command is stopped. Only a FIFO can be followed: a plain
  // file would be read again and again.
  bool follow = false;
  // Past these, the rest is read but not converted, and the run says so and ends with status 1.
  std::size_t maxPagesPerPrintout = kMaxPagesPerPrintout;
  int maxPrintouts = kMaxPrintoutsPerRun;
};

// Turns the bytes the module sent to its printer into PDF files, one per printout (a printout
// begins at a printer reset). Writes the paths of the PDF files it made to out, warnings and
// errors to err; a warning repeated many times is shown a few times and then counted. Returns the
// exit status: 0 done, 1 a read or write failure, following what is not a FIFO, or a limit that
// left part of the input unconverted. Frees the font caches before it returns.
int ConvertSpool(const PdfOptions& options, int inputFd, std::ostream& out, std::ostream& err);

}  // namespace scorvane
