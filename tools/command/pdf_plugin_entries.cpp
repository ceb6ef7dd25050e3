#include "command/pdf_plugin_entries.h"

#include <dlfcn.h>

#include <filesystem>

#include "base/refusal.h"
#include "command/installed_parts.h"

namespace scorvane::command {

namespace {

void* LoadEntry(const std::string& commandFolder, const char* name) {
  const std::string installed = std::string(SCORVANE_PLUGIN_DIR_FROM_BIN) + "/" + kPdfPluginFile;
  // When it is nowhere, the installed tree's path is the one the refusal names.
  const std::string path =
      FindPart(commandFolder, installed, kPdfPluginFile)
          .value_or((std::filesystem::path(commandFolder) / installed).lexically_normal().string());
  // Loading the same plugin again gives the handle already open.
  void* plugin = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (plugin == nullptr) {
    throw Refusal(std::string("cannot load the PDF converter: ") + dlerror());
  }
  void* entry = dlsym(plugin, name);
  if (entry == nullptr) {
    throw Refusal("cannot load the PDF converter: " + path + " has no " + name);
  }
  return entry;
}

}  // namespace

ConvertSpoolEntry LoadConvertSpool(const std::string& commandFolder) {
  return reinterpret_cast<ConvertSpoolEntry>(LoadEntry(commandFolder, kConvertSpoolEntry));
}

WritePickSheetEntry LoadWritePickSheet(const std::string& commandFolder) {
  return reinterpret_cast<WritePickSheetEntry>(LoadEntry(commandFolder, kWritePickSheetEntry));
}

}  // namespace scorvane::command
