#pragma once

#include <string>

#include "pdf_plugin/pdf_plugin.h"
#include "serve_plugin/serve_plugin.h"

namespace scorvane::command {

// The entries of the plugins (the PDF converter, the service on the web), found from the
// command's folder (installed_parts.h) and loaded on first use; a plugin stays loaded until the
// process ends. Throws Refusal when it cannot be loaded.
ConvertSpoolEntry LoadConvertSpool(const std::string& commandFolder);
WritePickSheetEntry LoadWritePickSheet(const std::string& commandFolder);
ServeWeekEntry LoadServeWeek(const std::string& commandFolder);

}  // namespace scorvane::command
