#pragma once

#include <stdexcept>
#include <string>

#include "pdf/escp_interpreter.h"

namespace scorvane {

// The paper: US letter, the 8-inch print line a quarter inch from the left edge.
inline constexpr double kPagePointsWide = 8.5 * 72;
inline constexpr double kPagePointsHigh = 11 * 72;
inline constexpr double kLeftMarginPoints = 0.25 * 72;

struct PdfWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Writes the printout as a PDF file of one page per printed page, in DejaVu Sans Mono (bold where
// the printer printed emphasised), each character at the place the printer put it and stretched
// to the pitch it was printed in. The text stays text: it can be searched and copied. Throws
// PdfWriteError when the file cannot be written.
void WritePrintoutPdf(const Printout& printout, const std::string& path);

// Frees the font caches that drawing fills and keeps for the life of the process. Only while no
// printout is being written; a later one fills them again.
void ReleaseFontCaches();

}  // namespace scorvane
