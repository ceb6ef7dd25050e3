#pragma once

#include <string>

#include "pdf_plugin/pdf_plugin.h"

namespace scorvane::command {

// The entries of the PDF plugin, found from the command's folder (installed_parts.h) and loaded
// on first use; the plugin stays loaded until the process ends. Throws Refusal when it cannot be
// loaded.
ConvertSpoolEntry LoadConvertSpool(const std::string& commandFolder);
WritePickSheetEntry LoadWritePickSheet(const std::string& commandFolder);

}  // namespace scorvane::command
