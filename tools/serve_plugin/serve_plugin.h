#pragma once

#include <ostream>
#include <string>

#include "serve/serving.h"

namespace scorvane {

// The service on the web is a plugin of its own, loaded only by `serve`: GNU libmicrohttpd and
// the TLS library it brings (GnuTLS, whose start-up alone takes more memory and time than most
// subcommands) cost every other subcommand's start nothing. Its file lies in the plugin folder
// of the installed tree, or beside the command in the build folder.
inline constexpr char kServePluginFile[] = "scorvane-serve.so";

// serve::ServeWeek (serve/serving.h). No exception crosses between the plugin and the program:
// returns 0 once the service stopped, or 1 with the reason of its refusal or failure in
// `refusal`.
inline constexpr char kServeWeekEntry[] = "scorvane_serve_week";
using ServeWeekEntry = int (*)(const serve::ServeSettings& settings, std::ostream& out,
                               std::string& refusal);

}  // namespace scorvane
