#pragma once

#include <string>

#include "pdf/pdf_command.h"

namespace scorvane {

// The conversion of a spool into PDF files is a plugin of its own, loaded only when `pdf` runs:
// cairo, fontconfig and what they bring (X11 among them) cost every other subcommand's start
// nothing.

// The plugin's file (installed in the plugin folder of the tree, or beside the command in the
// build folder) and its one entry point, which does what ConvertSpool does. No exception crosses
// between the plugin and the program: the entry returns 0 with what was converted, or 1 with the
// reason of a refusal or failure.
inline constexpr char kPdfPluginFile[] = "scorvane-pdf.so";
inline constexpr char kPdfPluginEntry[] = "scorvane_convert_spool";
using ConvertSpoolEntry = int (*)(const PdfOptions& options, int inputFd, const SpoolReport& report,
                                  SpoolConverted& converted, std::string& refusal);

}  // namespace scorvane
