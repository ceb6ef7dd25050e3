#pragma once

#include <string>
#include <vector>

#include "common/csv_writer.h"
#include "export/season.h"
#include "export/week.h"
#include "pool/file_system.h"

namespace scorvane::exporting {

struct ExportFile {
  std::string name;
  std::string bytes;
};

// How the spreadsheet files are laid out: commas and a decimal point, or semicolons and a decimal
// comma, as spreadsheet programs expect in many European locales. Both are UTF-8 with a byte order
// mark, so that a spreadsheet program opens accented names right without asking.
enum class SheetStyle { kComma, kSemicolon };
common::CsvStyle CsvStyleOf(SheetStyle style);

// NAME.html, NAME-standings.csv, NAME-picks.csv and NAME-results.csv of a week.
std::vector<ExportFile> WeekExport(const Week& week, SheetStyle style);
// season.html and season.csv.
std::vector<ExportFile> SeasonExport(const Season& season, SheetStyle style);

// Puts every file in its place in the folder as one replacement of whole files (ReplaceWholeFiles):
// a reader never sees half a page, a link already standing at a name is replaced, never written
// through, and a failure while writing leaves the folder as it was, with no copy left behind.
// Throws NumberedError.
void WriteExport(FileSystem& folder, const std::vector<ExportFile>& files);

}  // namespace scorvane::exporting
