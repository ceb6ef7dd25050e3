#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/pool_command.h"
#include "command/pool_location.h"
#include "export/export_files.h"
#include "export/week.h"

namespace scorvane::command {

// What export and season share: where the files go, how a week is read, the options of both.

// The folder to write into: the one given, or the current one ("."). The current one is refused
// when it holds one of the pools, since the pools' folders get nothing that --out does not ask for.
// Throws Refusal.
std::string ExportFolder(const std::string& out, const std::vector<std::string>& poolFolders);

// A week given on the season's command line: a pool's folder (holding one pool) or FOLDER/NAME.
// Throws Refusal when there is no such pool.
PoolLocation WeekLocation(const std::string& pool);

// Refuses a season that names one pool twice, however it is spelt ("week1", "week1/OFFICE",
// "./week1/", a link to week1): two weeks are the same pool when they have the same name in the
// same folder, the folders compared by their device and inode. Throws Refusal.
void RefuseAPoolGivenTwice(const std::vector<std::string>& given,
                           const std::vector<PoolLocation>& locations);

// Reads the pool in its folder, its tiebreaker's guesses counted by the rule; writes nothing. A
// pool that cannot be read throws Refusal (a file that does not load: DamagedPoolFile) or
// NumberedError.
std::unique_ptr<exporting::Week> LoadWeekOf(const std::string& folder, const std::string& name,
                                            exporting::TiebreakRule rule, bool withTies = false);

// --tiebreak closest|not-over.
void AddTiebreakOption(CLI::App& command, exporting::TiebreakRule& rule);
// --csv-style comma|semicolon.
void AddCsvStyleOption(CLI::App& command, exporting::SheetStyle& style);

// Writes the files into the absolute folder, made first when missing (so that an export that
// fails before this leaves no empty folder behind).
void WriteExportFiles(const std::string& folder, const std::vector<exporting::ExportFile>& files);

// "Wrote A, B and C in FOLDER."
void ReportWritten(CommandEnvironment& environment, const std::vector<exporting::ExportFile>& files,
                   const std::string& folder);

}  // namespace scorvane::command
