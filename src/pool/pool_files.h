#pragma once

#include <string>

#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// Loading and storing the pool's files (TRANSFER, .CUR, .DAT, .RES, .STA). The layouts, one
// record each unless said:
//   TRANSFER  poolName, screenForeground, screenBackground, screenBorder (numbers)
//             "OFFICE",14,1,1
//   .CUR      participantCount, teamCount, gamesPlayed, poolName, carriedNumber, poolTitle,
//             poolDate, carriedText
//             20,28,0,"OFFICE",0,"OFFICE POOL","SEPT 1990",""
//   .DAT      teamCount records of teamName, teamShortName; participantCount records of
//             participantName and gameCount pairs (team, confidence); then sheetSubtitle,
//             placeText1, placeText2, placeText3, closingText1, closingText2
//   .RES      gamesPlayed records of winningTeam, losingTeam, resultKind     8,7,4
//   .STA      participantCount records of participant, pointsScored, pointsLost, bestPossible,
//             in standings order
//
// Every loader checks what it reads against the tables before anything lands in them: counts
// beyond 90 participants or 36 teams, negative counts, a team outside 1 to teamCount in a pick
// pair, a participant outside 1 to participantCount in .STA, are refused with error 5; a pool name
// that is not a plain file name of the current directory with error 75.

inline constexpr const char* kTransferFile = "TRANSFER";

// Whether a pool name gives file names in the current directory only.
bool IsPlainPoolName(const std::string& name);

// Reads TRANSFER into poolName and the three screen colours.
void LoadTransfer(FileSystem& files, PoolData& pool);
// Reads poolName.CUR; poolName becomes the name in the record.
void LoadCurrent(FileSystem& files, PoolData& pool);
// Reads poolName.DAT: teams, participants with their picks, the six spreadsheet texts.
void LoadDat(FileSystem& files, PoolData& pool);
// Reads gamesPlayed records of poolName.RES into ResultLog entries 1 to gamesPlayed.
void LoadResults(FileSystem& files, PoolData& pool);
// Reads participantCount records of poolName.STA into the totals by participant number; when
// order is given, the participant of record k becomes standingsOrder(k).
void LoadStandingsFile(FileSystem& files, const PoolData& pool, StandingsTable& totals,
                       bool setOrder);
// Fills every participant's totals from the standings file (.STA), or sets them to 0 when no game
// is stored. The participant number of each record decides the row.
void LoadStoredTotals(FileSystem& files, const PoolData& pool, StandingsTable& standings);

// The bytes of the .CUR record for the pool as it is in memory.
std::string CurrentRecordBytes(const PoolData& pool);

}  // namespace scorvane
