/*
 * Checks what the serve subcommand was given, then hands it to a web service that comes from a
 * plugin. AddServeSubcommand declares options that fill a shared ServeRequest, and the action
 * registered with them passes that request to Serve. Serve parses the listening address, loads the
 * plugin's entry, tries the pool if one is found, and only then starts the service. A failure on
 * the way leaves as an exception, so Serve returns nothing but 0.
 */
#include <filesystem>
#include <memory>

#include "base/refusal.h"
#include "command/damaged_pool.h"
#include "command/plugin_entries.h"
#include "command/pool_location.h"
#include "command/subcommands.h"
#include "pool/stored_pool.h"
#include "serve/serving.h"

namespace scorvane::command {

namespace {

struct ServeRequest {
  PoolLocation location;
  std::string listen = "127.0.0.1:8080";
  std::string baseUrl;
  std::string formsFolder;
  bool behindProxy = false;
  bool withTies = false;
};

// "127.0.0.1:8080", "[::1]:8080", "0.0.0.0:80", or a port alone (on 127.0.0.1).
std::pair<std::string, int> ListenAddress(const std::string& text) {
  std::string host = "127.0.0.1";
  std::string port = text;
  // The last colon splits, since an IPv6 host has colons of its own: "[::1]:8080" gives the host
  // "[::1]", brackets kept, and the port "8080".
  size_t colon = text.rfind(':');
  if (colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  // The length and the digits are checked before std::stoi, which then sees at most 99999 and can
  // neither overflow nor fail. ":8080" is refused for its empty host; port 0 passes.
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string::npos || std::stoi(port) > 65535 ||
      host.empty()) {
    throw CLI::ValidationError("--listen", "takes HOST:PORT, as 127.0.0.1:8080 or [::1]:8080");
  }
  return {host, std::stoi(port)};
}

int Serve(const ServeRequest& request, CommandEnvironment& environment) {
  auto [host, port] = ListenAddress(request.listen);
  // The service comes with the plugin: loaded first, so that a missing one is told before
  // anything is opened.
  ServeWeekEntry serveWeek = LoadServeWeek(environment.commandFolder);
  PosixFileSystem poolFolder = FolderFiles(request.location.folder);
  const PoolLocation location = request.location;
  serve::ServeSettings settings;
  settings.formsFolder = request.formsFolder;
  settings.poolPath = request.location.folder;
  // Only the address is handed over, so poolFolder must live until serveWeek has returned.
  settings.poolFolder = &poolFolder;
  // Searches anew at each call, so that a pool made after the start can be found. Only a Refusal
  // means no pool; other exceptions pass through.
  settings.findPool = [location]() -> std::optional<std::string> {
    try {
      return FindPool(location);
    } catch (const Refusal&) {
      return std::nullopt;  // no pool yet: the page says how many have picked
    }
  };
  // A pool already made is read once before the service starts, so that a file of it that does
  // not load is told as every subcommand tells it, not as a page that is not available.
  if (std::optional<std::string> poolName = settings.findPool()) {
    try {
      // The opened pool is dropped; what counts is whether opening throws.
      OpenPoolToRead(poolFolder, *poolName, {});
    } catch (const PoolFileError& failure) {
      throw DamagedPoolFile(failure, *poolName, request.location.folder);
    }
  }
  settings.service.host = host;
  settings.service.port = port;
  settings.service.baseUrl = request.baseUrl;
  settings.service.behindProxy = request.behindProxy;
  settings.withTies = request.withTies;
  std::string refusal;
  if (serveWeek(settings, environment.out, refusal) != 0) throw Refusal(refusal);
  return 0;
}

}  // namespace

void AddServeSubcommand(Subcommands& subcommands) {
  // Shared, because the options write into the request while the command line is parsed and the
  // action reads it later, when this function has returned.
  auto request = std::make_shared<ServeRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& command = subcommands.Add(
      "serve", "Serves the week on the web: each participant's form, and the standings",
      [request, &environment] { return Serve(*request, environment); });
  if (!subcommands.DefinesWhole(command)) return;
  command.footer(
      "Answers each participant's own link (their form: picks saved on this machine, changed\n"
      "until each game's kickoff), / (the week's page as export makes it, or before the pool\n"
      "is made how many have picked) and its spreadsheet files; nothing else. Everything the\n"
      "operator does stays on the command line. SIGTERM finishes the requests under way and\n"
      "stops. One service a forms folder.");
  AddPoolLocation(command, request->location);
  // default_str only sets the text that the help shows; the value used comes from
  // ServeRequest::listen, so the two must stay alike.
  command.add_option("--listen", request->listen, "the address and port to listen on")
      ->type_name("HOST:PORT")
      ->default_str("127.0.0.1:8080");
  command
      .add_option("--base-url", request->baseUrl,
                  "the address participants reach the service at (behind a proxy); saves "
                  "must come from its origin")
      ->type_name("URL");
  command.add_option("--forms", request->formsFolder, "the folder that picks form wrote")
      ->type_name("FOLDER")
      ->required();
  command.add_flag("--behind-proxy", request->behindProxy,
                   "take the client's address from the proxy on this machine (X-Real-IP, "
                   "X-Forwarded-For)");
  command.add_flag("--ties", request->withTies,
                   "a game left may also end in a tie: the page's chances count 3 outcomes a "
                   "game instead of 2, as export --ties");
}

}  // namespace scorvane::command
