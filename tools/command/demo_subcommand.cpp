#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "base/refusal.h"
#include "command/create_pool.h"
#include "command/installed_parts.h"
#include "command/open_pool.h"
#include "command/pool_location.h"
#include "command/subcommands.h"

namespace scorvane::command {

namespace {

namespace fs = std::filesystem;

constexpr char kDemoFolder[] = "scorvane-demo";

struct DemoRequest {
  std::string folder;  // empty: the first of scorvane-demo, scorvane-demo-2, ... not yet taken
  std::string modulePath;
};

// The sample pool as a week's pool of an office: its texts and colours.
setup::SetupOptions DemoPoolOptions() {
  setup::SetupOptions options;
  options.poolName = "OFFICE";
  options.title = "OFFICE POOL";
  options.date = "SEPT 7 2025";
  options.sheetSubtitle = "WEEK 1 - PICKS CLOSE AT THE FIRST KICKOFF";
  options.placeText1 = "$120";
  options.placeText2 = "$60";
  options.placeText3 = "$20";
  options.closingText1 = "ENTRY $10 A WEEK";
  options.closingText2 = "GOOD LUCK!";
  options.colours = {14, 1, 1};
  return options;
}

// Makes the folder given, or else the first of scorvane-demo, scorvane-demo-2, ... that it can
// make: a name is taken by making it, so that two demos started together take one each.
std::string MakeDemoFolder(const std::string& given) {
  std::error_code failure;
  for (int number = 1;; ++number) {
    const std::string folder = !given.empty() ? given
                               : number == 1
                                   ? std::string(kDemoFolder)
                                   : std::string(kDemoFolder) + "-" + std::to_string(number);
    if (fs::create_directory(folder, failure)) return folder;
    if (failure || !given.empty()) {
      throw Refusal("cannot lay the sample pool in " + folder + ": " +
                    (failure ? failure.message() : "it is there already; name a new folder"));
    }
  }
}

int Demo(const DemoRequest& request, CommandEnvironment& environment) {
  std::optional<std::string> sample =
      FindPart(environment.commandFolder, SCORVANE_SAMPLE_DIR_FROM_BIN, "sample");
  if (!sample) {
    throw Refusal("the sample pool is not installed with this command (no " +
                  (fs::path(environment.commandFolder) / SCORVANE_SAMPLE_DIR_FROM_BIN)
                      .lexically_normal()
                      .string() +
                  ")");
  }
  setup::SetupCommandLine line;
  line.options = DemoPoolOptions();
  line.teamsPath = (fs::path(*sample) / "teams.csv").string();
  line.picksPath = (fs::path(*sample) / "picks.csv").string();
  line.folder = MakeDemoFolder(request.folder);
  line.modulePath = request.modulePath;
  line.start = true;

  std::error_code failure;
  try {
    return CreatePool(line, environment);
  } catch (const Refusal&) {
    // A refusal before the pool was written takes the folder made for it along.
    if (!fs::exists(fs::path(line.folder) / (line.options.poolName + ".CUR"), failure)) {
      fs::remove_all(line.folder, failure);
    }
    throw;
  }
}

}  // namespace

void AddDemoSubcommand(Subcommands& subcommands) {
  auto request = std::make_shared<DemoRequest>();
  CommandEnvironment& environment = subcommands.environment();
  CLI::App& demo = subcommands.Add("demo", "Lays the sample pool in a new folder and opens it",
                                   [request, &environment] { return Demo(*request, environment); });
  if (!subcommands.DefinesWhole(demo)) return;
  demo.footer(
      "The sample pool (28 teams, 20 participants) is created as create would, under the name\n"
      "OFFICE, and the module starts on it. Run it again for a fresh pool in another folder.");
  demo.add_option("--dir", request->folder,
                  "the new folder (default: scorvane-demo here, or scorvane-demo-2, ... when "
                  "that is taken)")
      ->type_name("FOLDER");
  AddModuleOption(demo, request->modulePath);
}

}  // namespace scorvane::command
