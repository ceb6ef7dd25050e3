#pragma once

#include <string>

#include "pdf/pdf_command.h"
#include "picks/week.h"

namespace scorvane {

// What is drawn with cairo is a plugin of its own, loaded only when a subcommand draws: cairo,
// fontconfig and what they bring (X11 among them) cost every other subcommand's start nothing.
// Its file lies in the plugin folder of the installed tree, or beside the command in the build
// folder.
inline constexpr char kPdfPluginFile[] = "scorvane-pdf.so";

// The entries, one per drawing. No exception crosses between the plugin and the program: each
// returns 0 when done, or 1 with the reason of its refusal or failure in `refusal`.

// ConvertSpool (pdf/pdf_command.h), with what was converted in `converted`.
inline constexpr char kConvertSpoolEntry[] = "scorvane_convert_spool";
using ConvertSpoolEntry = int (*)(const PdfOptions& options, int inputFd, const SpoolReport& report,
                                  SpoolConverted& converted, std::string& refusal);

// picks::WritePickSheet (picks/pick_sheet.h).
inline constexpr char kWritePickSheetEntry[] = "scorvane_write_pick_sheet";
using WritePickSheetEntry = int (*)(const picks::Week& week, const std::string& path,
                                    std::string& refusal);

}  // namespace scorvane
