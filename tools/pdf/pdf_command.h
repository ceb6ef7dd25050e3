#pragma once

#include <cstddef>
#include <functional>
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

// What a conversion tells as it goes (a followed FIFO is converted until the command is
// stopped): each PDF file once it is complete, and each warning.
struct SpoolReport {
  std::function<void(const std::string& path)> written;
  std::function<void(const std::string& warning)> warn;
};

struct SpoolConverted {
  int written = 0;       // PDF files made
  bool limited = false;  // a limit left part of the input unconverted (and a warning said so)
};

// Turns the bytes the module sent to its printer into PDF files, one per printout (a printout
// begins at a printer reset). A warning repeated many times is told a few times and then counted.
// Throws Refusal after a read or write failure, or for following what is not a FIFO; the files
// written before it were told. Frees the font caches before it returns.
SpoolConverted ConvertSpool(const PdfOptions& options, int inputFd, const SpoolReport& report);

}  // namespace scorvane
