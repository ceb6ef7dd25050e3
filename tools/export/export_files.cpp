/*
 * Renders a week or a season into named files held in memory, then passes such a list to
 * ReplaceWholeFiles. Rendering never touches the folder; only WriteExport does, so all bytes exist
 * before the first write.
 */
#include "export/export_files.h"

#include "base/error_locations.h"
#include "export/season_files.h"
#include "export/week_files.h"

namespace scorvane::exporting {

common::CsvStyle CsvStyleOf(SheetStyle style) {
  // With a comma as decimal mark the fields need another separator, or 12,5 would read as two
  // cells.
  if (style == SheetStyle::kSemicolon) return {';', ',', true};
  return {',', '.', true};
}

std::vector<ExportFile> WeekExport(const Week& week, SheetStyle style) {
  // All four files carry the pool's name, so exports of differently named pools can share a
  // folder.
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
  std::vector<NewFile> contents;
  for (const ExportFile& file : files) contents.push_back({file.name, file.bytes});
  ReplaceWholeFiles(folder, contents, std::nullopt, location::kExportWrite,
                    location::kExportRename);
}

}  // namespace scorvane::exporting
