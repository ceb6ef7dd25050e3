#pragma once

#include <string>
#include <vector>

#include "export/season.h"
#include "export/week.h"
#include "pool/file_system.h"

namespace scorvane::exporting {

struct ExportFile {
  std::string name;
  std::string bytes;
};

// NAME.html, NAME-standings.csv, NAME-picks.csv and NAME-results.csv of a week.
std::vector<ExportFile> WeekExport(const Week& week);
// season.html and season.csv.
std::vector<ExportFile> SeasonExport(const Season& season);

// Writes each file as a new copy beside its place, flushed, then renamed into place: a reader
// never sees half a page, and a link already standing at the name is replaced, never written
// through. Throws NumberedError.
void WriteExport(FileSystem& folder, const std::vector<ExportFile>& files);

}  // namespace scorvane::exporting
