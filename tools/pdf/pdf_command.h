#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace scorvane {

// The command line of scorvane-pdf (args without the program's name); reads the spool from the
// named file, or from inputFd when it is "-" or absent. Writes the paths of the PDF files it made
// to out, warnings and errors to err. Returns the exit status: 0 done, 1 a read or write failure,
// 2 a wrong command line.
int RunPdfCommand(const std::vector<std::string>& args, int inputFd, std::ostream& out,
                  std::ostream& err);

}  // namespace scorvane
