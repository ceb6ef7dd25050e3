#pragma once

#include "command/pool_command.h"

namespace scorvane::command {

// One function per subcommand, each in a file of its own; RunPoolCommand calls them in the order
// of the help text.
void AddCreateSubcommand(Subcommands& subcommands);
void AddOpenSubcommand(Subcommands& subcommands);
void AddResultsSubcommand(Subcommands& subcommands);
void AddEnterSubcommand(Subcommands& subcommands);
void AddCorrectSubcommand(Subcommands& subcommands);
void AddUndoSubcommand(Subcommands& subcommands);
void AddCheckSubcommand(Subcommands& subcommands);
void AddRebuildSubcommand(Subcommands& subcommands);
void AddChancesSubcommand(Subcommands& subcommands);
void AddPdfSubcommand(Subcommands& subcommands);
void AddExportSubcommand(Subcommands& subcommands);
void AddSeasonSubcommand(Subcommands& subcommands);
void AddTiebreakSubcommand(Subcommands& subcommands);
void AddHistorySubcommand(Subcommands& subcommands);
void AddPicksSubcommand(Subcommands& subcommands);
void AddServeSubcommand(Subcommands& subcommands);
void AddDemoSubcommand(Subcommands& subcommands);

}  // namespace scorvane::command
