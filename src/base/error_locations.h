#pragma once

#include <string_view>

namespace scorvane::location {

// Every numbered error location of the module and its front end, in one table. A location names
// the step that failed; the recovery screen and the front end's messages show it ("error 53 at
// 1011"), and the screen's frames have room for four digits. Each library numbers its steps
// within a range of its own (kRanges); a new step takes the next free number of its library's
// range, so that no two steps share a location.
//
// The table is a list of entries X(name, number), so that the constants below and the list that
// error_locations_test.cpp checks are one and the same.
#define SCORVANE_ERROR_LOCATIONS(X)                            \
  /* src/pool: the pool's files */                             \
  X(kTransferOpen, 1001)                                       \
  X(kTransferFields, 1002)                                     \
  X(kTransferName, 1003)                                       \
  X(kCurrentName, 1010)                                        \
  X(kCurrentOpen, 1011)                                        \
  X(kCurrentFields, 1012)                                      \
  X(kCurrentCounts, 1013)                                      \
  X(kCurrentQuote, 1014)                                       \
  X(kCurrentPoolName, 1015)                                    \
  X(kDatName, 1020)                                            \
  X(kDatCounts, 1021)                                          \
  X(kDatOpen, 1022)                                            \
  X(kDatFields, 1023)                                          \
  X(kDatPickTeam, 1024)                                        \
  X(kDatPicks, 1025)                                           \
  X(kResultsName, 1030)                                        \
  X(kResultsCount, 1031)                                       \
  X(kResultsOpen, 1032)                                        \
  X(kResultsFields, 1033)                                      \
  X(kResultsTeam, 1034)                                        \
  X(kStandingsName, 1040)                                      \
  X(kStandingsCount, 1041)                                     \
  X(kStandingsOpen, 1042)                                      \
  X(kStandingsFields, 1043)                                    \
  X(kStandingsParticipant, 1044)                               \
  /* src/pool: the one-step replacement of a set of files */   \
  X(kRecoverReadMarker, 1050)                                  \
  X(kRecoverRename, 1051)                                      \
  X(kRecoverSync, 1052)                                        \
  X(kRecoverRemoveMarker, 1053)                                \
  X(kRecoverRemoveCopy, 1054)                                  \
  X(kRecoverRemoveGone, 1055)                                  \
  /* src/pool: the front end's NAME.TIE */                     \
  X(kTiebreakRead, 1060)                                       \
  X(kTiebreakCheck, 1061)                                      \
  /* src/pool: a stored pool opened */                         \
  X(kSnapshotRead, 1071)                                       \
  /* src/pool: the journal NAME.LOG */                         \
  X(kJournalRead, 1080)                                        \
  X(kJournalResults, 1081)                                     \
  /* src/pool: a folder opened */                              \
  X(kFolderOpen, 1090)                                         \
  /* src/pool: the front end's NAME.NAM */                     \
  X(kGivenNamesRead, 1110)                                     \
  X(kGivenNamesCheck, 1111)                                    \
  X(kGivenNamesWrite, 1112)                                    \
  /* src/pool: the front end's NAME.TIM */                     \
  X(kKickoffRead, 1100)                                        \
  X(kKickoffCheck, 1101)                                       \
  /* src/app: start-up */                                      \
  X(kStartUpDeleteTransfer, 1201)                              \
  X(kStartUpLock, 1202)                                        \
  /* src/results: the results update and the store */          \
  X(kTooManyGames, 3101)                                       \
  X(kStoreResults, 3202)                                       \
  X(kStandingsKey, 3203)                                       \
  /* src/console: the console and the printer */               \
  X(kColours, 6001)                                            \
  X(kPrinterOpen, 6201)                                        \
  X(kPrinterWrite, 6202)                                       \
  X(kPrinterWriteStalled, 6203)                                \
  X(kPrinterTimedOut, 6204)                                    \
  /* tools/setup: create */                                    \
  X(kSetupWritePool, 7101)                                     \
  X(kSetupLock, 7106)                                          \
  /* tools/command: open, pdf */                               \
  X(kOpenWriteTransfer, 7201)                                  \
  X(kOpenRemoveTransfer, 7202)                                 \
  X(kOpenLock, 7203)                                           \
  X(kPdfClearLock, 7204)                                       \
  /* tools/weekops: check, correct, undo, rebuild, tiebreak */ \
  X(kCheckReadResults, 7301)                                   \
  X(kCheckReadStandings, 7302)                                 \
  X(kChangeReplace, 7310)                                      \
  X(kChangeLock, 7311)                                         \
  X(kTiebreakLock, 7312)                                       \
  X(kTiebreakStore, 7313)                                      \
  X(kPicksLock, 7314)                                          \
  X(kPicksStore, 7315)                                         \
  /* tools/picks: the forms folder and the gathered picks */   \
  X(kPicksFormWrite, 7401)                                     \
  X(kPicksGatherWrite, 7402)                                   \
  /* tools/export: export and season */                        \
  X(kExportWrite, 7611)                                        \
  X(kExportRename, 7612)                                       \
  /* tools/serve: the served picks */                          \
  X(kServedLock, 7701)                                         \
  X(kServedRead, 7702)                                         \
  X(kServedWrite, 7703)                                        \
  /* src/app: the menu loop */                                 \
  X(kUnexpectedFailure, 9001)

#define SCORVANE_LOCATION_CONSTANT(name, number) inline constexpr int name = number;
SCORVANE_ERROR_LOCATIONS(SCORVANE_LOCATION_CONSTANT)
#undef SCORVANE_LOCATION_CONSTANT

// The numbers each library takes its locations from.
struct Range {
  int first;
  int last;
  std::string_view library;
};
inline constexpr Range kRanges[] = {
    {1000, 1199, "src/pool"},      {1200, 1299, "src/app"},     {3000, 3299, "src/results"},
    {6000, 6299, "src/console"},   {7100, 7199, "tools/setup"}, {7200, 7299, "tools/command"},
    {7300, 7399, "tools/weekops"}, {7400, 7499, "tools/picks"}, {7610, 7619, "tools/export"},
    {7700, 7709, "tools/serve"},   {9000, 9099, "src/app"},
};

// The table as a list, for the check that every location is taken once.
struct Entry {
  std::string_view name;
  int number;
};
#define SCORVANE_LOCATION_ENTRY(name, number) Entry{#name, number},
inline constexpr Entry kEveryLocation[] = {SCORVANE_ERROR_LOCATIONS(SCORVANE_LOCATION_ENTRY)};
#undef SCORVANE_LOCATION_ENTRY

}  // namespace scorvane::location
