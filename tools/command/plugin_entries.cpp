#include "command/plugin_entries.h"

#include <dlfcn.h>

#include <filesystem>

#include "base/refusal.h"
#include "command/installed_parts.h"

namespace scorvane::command {

namespace {

// A plugin: its file, and what a refusal calls it.
struct Plugin {
  const char* file;
  const char* what;
};

constexpr Plugin kPdfConverter{kPdfPluginFile, "the PDF converter"};
constexpr Plugin kWebService{kServePluginFile, "the web service"};

void* LoadEntry(const std::string& commandFolder, const Plugin& plugin, const char* name) {
  const std::string installed = std::string(SCORVANE_PLUGIN_DIR_FROM_BIN) + "/" + plugin.file;
  // When it is nowhere, the installed tree's path is the one the refusal names.
  const std::string path =
      FindPart(commandFolder, installed, plugin.file)
          .value_or((std::filesystem::path(commandFolder) / installed).lexically_normal().string());
  // Loading the same plugin again gives the handle already open.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    throw Refusal(std::string("cannot load ") + plugin.what + ": " + dlerror());
  }
  void* entry = dlsym(handle, name);
  if (entry == nullptr) {
    throw Refusal(std::string("cannot load ") + plugin.what + ": " + path + " has no " + name);
  }
  return entry;
}

}  // namespace

ConvertSpoolEntry LoadConvertSpool(const std::string& commandFolder) {
  return reinterpret_cast<ConvertSpoolEntry>(
      LoadEntry(commandFolder, kPdfConverter, kConvertSpoolEntry));
}

WritePickSheetEntry LoadWritePickSheet(const std::string& commandFolder) {
  return reinterpret_cast<WritePickSheetEntry>(
      LoadEntry(commandFolder, kPdfConverter, kWritePickSheetEntry));
}

ServeWeekEntry LoadServeWeek(const std::string& commandFolder) {
  return reinterpret_cast<ServeWeekEntry>(LoadEntry(commandFolder, kWebService, kServeWeekEntry));
}

}  // namespace scorvane::command
