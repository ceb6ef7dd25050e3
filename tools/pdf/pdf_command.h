#pragma once

#include <ostream>
#include <string>

namespace scorvane {

struct PdfOptions {
  std::string prefix = "printout";  // the PDF files are prefix-1.pdf, prefix-2.pdf, ...
  std::string input = "-";          // the spool file; "-" reads inputFd
  // When the writer closes the spool (a FIFO), the printout under way ends; the spool is opened
  // again for the next one, until the command is stopped.
  bool follow = false;
};

// Turns the bytes the module sent to its printer into PDF files, one per printout (a printout
// begins at a printer reset). Writes the paths of the PDF files it made to out, warnings and
// errors to err. Returns the exit status: 0 done, 1 a read or write failure, or following what
// cannot be opened again (standard input).
int ConvertSpool(const PdfOptions& options, int inputFd, std::ostream& out, std::ostream& err);

}  // namespace scorvane
