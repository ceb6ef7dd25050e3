#include "export/export_files.h"

#include "base/error.h"
#include "base/error_locations.h"
#include "export/season_files.h"
#include "export/week_files.h"

namespace scorvane::exporting {

namespace {
constexpr const char* kNewCopy = ".new";
}  // namespace

common::CsvStyle CsvStyleOf(SheetStyle style) {
  if (style == SheetStyle::kSemicolon) return {';', ',', true};
  return {',', '.', true};
}

std::vector<ExportFile> WeekExport(const Week& week, SheetStyle style) {
  const std::string& name = week.pool.poolName;
  const common::CsvStyle csv = CsvStyleOf(style);
  return {{name + ".html", WeekPage(week)},
          {name + "-standings.csv", StandingsCsv(week, csv)},
          {name + "-picks.csv", PicksCsv(week, csv)},
          {name + "-results.csv", ResultsCsv(week, csv)}};
}

std::vector<ExportFile> SeasonExport(const Season& season, SheetStyle style) {
  return {{"season.html", SeasonPage(season)},
          {"season.csv", SeasonCsv(season, CsvStyleOf(style))}};
}

void WriteExport(FileSystem& folder, const std::vector<ExportFile>& files) {
  auto removeCopies = [&] {
    for (const ExportFile& file : files) {
      try {
        if (folder.Exists(file.name + kNewCopy)) {
          folder.Remove(file.name + kNewCopy, location::kExportWrite);
        }
      } catch (const NumberedError&) {
        // The first failure is the one to tell; a copy left behind goes at the next export.
      }
    }
  };
  // Every copy is written and flushed before any file is replaced, so that a failure while writing
  // (a full disk, a folder that cannot be written) leaves the folder as it was.
  try {
    for (const ExportFile& file : files) {
      const std::string copy = file.name + kNewCopy;
      // Whatever stands at the copy's name goes first, a link that leads nowhere included.
      try {
        folder.Remove(copy, location::kExportWrite);
      } catch (const NumberedError& failure) {
        if (failure.number() != error::kFileNotFound) throw;
      }
      folder.WriteFileDurably(copy, file.bytes, location::kExportWrite);
    }
    folder.SyncDirectory(location::kExportWrite);
  } catch (const NumberedError&) {
    removeCopies();
    throw;
  }
  // Renames in one folder: only a failing disk or a crash stops them halfway, and the next export
  // replaces every file again.
  try {
    for (const ExportFile& file : files) {
      folder.Rename(file.name + kNewCopy, file.name, location::kExportRename);
    }
    folder.SyncDirectory(location::kExportRename);
  } catch (const NumberedError&) {
    removeCopies();
    throw;
  }
}

}  // namespace scorvane::exporting
