#pragma once

#include <string>
#include <vector>

#include "base/error.h"
#include "pool/file_name.h"
#include "pool/file_system.h"
#include "pool/pool_data.h"

namespace scorvane {

// The pool's files: each one's loading and its writing, side by side. Fields and records as
// field_reader.h reads them and record_writer.h writes them; one record a line unless said.
//   TRANSFER  poolName, screenForeground, screenBackground, screenBorder
//               "OFFICE",14,1,1
//   .CUR      participantCount, teamCount, gamesPlayed, poolName, carriedNumber, poolTitle,
//             poolDate, carriedText
//               20,28,0,"OFFICE",0,"OFFICE POOL","SEPT 1990",""
//   .DAT      teamCount records of teamName, teamShortName; then participantCount records of
//             participantName and, game by game, the team picked and its confidence value; then
//             one record of sheetSubtitle, placeText1, placeText2, placeText3, closingText1,
//             closingText2
//               "HARBOR GULLS","GULL"
//               "ANN TREMAINE",1,2,4,1
//               "WEEK 1","$120","$60","$20","GOOD LUCK",""
//   .RES      gamesPlayed records of winningTeam, losingTeam, resultKind (4 won, 7 tied)
//               8,7,4
//   .STA      participantCount records of participant, pointsScored, pointsLost, bestPossible,
//             in standings order
//               3,12,4,101
//
// Every loader checks what it reads against the tables before anything lands in them: counts
// beyond 90 participants or 36 teams, negative counts, a team outside 1 to teamCount in a pick
// pair, a participant outside 1 to participantCount in .STA, are refused with error 5; a pool name
// that is not a plain file name (of a file in the pool's folder) with error 75; each failure as a
// PoolFileError naming the file. Every writer gives the bytes of the whole file for the pool as it
// is in memory; storing them is the caller's step.

inline constexpr const char* kTransferFile = "TRANSFER";

// A pool's file that does not load: the loader's NumberedError (the same number, location and
// text) with the file it was reading. Every loader below throws its failures as one of these.
// No file of a pool can be larger than this. .DAT, the largest, holds two texts for each of 36
// teams, for each of 90 participants a name and a pick and its points for each of 18 games, and
// six texts; a text holds at most 32,767 bytes (the longest string the module keeps) with its
// quotes, comma and line end, a number at most 32 bytes with the blanks and comma around it.
inline constexpr size_t kMaxPoolFileBytes =
    (2 * kMaxTeams + kMaxParticipants + 6) * (32767 + 5) + kMaxParticipants * 2 * kMaxGames * 32;

class PoolFileError : public NumberedError {
 public:
  PoolFileError(std::string file, const NumberedError& failure);
  const std::string& file() const { return file_; }
  // What is wrong, in the operator's words: "is missing", "ends before its last record", ...
  const std::string& problem() const { return problem_; }
  // The file and the problem, then the error: "OFFICE.RES is missing (error 53 at 1032:
  // OFFICE.RES)".
  std::string Describe() const { return file_ + " " + problem_ + " (" + what() + ")"; }

 private:
  std::string file_;
  std::string problem_;
};

// Reads TRANSFER into poolName and the three screen colours.
void LoadTransfer(FileReader& files, PoolData& pool);
// Reads poolName.CUR; poolName becomes the name in the record.
void LoadCurrent(FileReader& files, PoolData& pool);
// Reads poolName.DAT: teams, participants with their picks, the six spreadsheet texts.
void LoadDat(FileReader& files, PoolData& pool);
// Reads gamesPlayed records of poolName.RES into ResultLog entries 1 to gamesPlayed.
void LoadResults(FileReader& files, PoolData& pool);
// Reads participantCount records of poolName.STA into the totals by participant number; with
// StandingsOrder::kFromFile, the participant of record k also becomes standingsOrder(k).
enum class StandingsOrder { kKeep, kFromFile };
void LoadStandingsFile(FileReader& files, const PoolData& pool, StandingsTable& totals,
                       StandingsOrder order);
// Fills every participant's totals from the standings file (.STA), or sets them to 0 when no game
// is stored. The participant number of each record decides the row.
void LoadStoredTotals(FileReader& files, const PoolData& pool, StandingsTable& standings);

// Whose .DAT and .RES follow poolName.CUR: the module names them after the pool of the .CUR
// record, as every reader of the record does; the front end keeps to the pool it was asked for.
enum class PoolNaming { kAsRecorded, kAsAsked };
// Reads a stored pool in the one sequence every program reads it in: poolName.CUR, then .DAT and,
// when games are played, the gamesPlayed records of .RES; .STA is left to LoadStoredTotals.
// Returns the pool name the .CUR record holds; pool.poolName is that name (kAsRecorded) or
// poolName (kAsAsked) afterwards.
std::string LoadStoredPool(FileReader& files, const std::string& poolName, PoolNaming naming,
                           PoolData& pool);
// The same sequence without .RES, for a program that reads the results its own way.
std::string LoadStoredPicks(FileReader& files, const std::string& poolName, PoolNaming naming,
                            PoolData& pool);

// TRANSFER for the pool's name and screen colours, the colours as whole numbers.
std::string TransferBytes(const PoolData& pool);
// The .CUR record.
std::string CurrentRecordBytes(const PoolData& pool);
// .DAT from the teams, the participants with their picks and the six spreadsheet texts. Each
// participant has picked one team of every game (as set-up makes them); a game without a pick,
// or with both of its teams picked, is error 5: no file a loader would read differently.
std::string DatBytes(const PoolData& pool);
// .RES: ResultLog entries 1 to gamesPlayed.
std::string ResultsFileBytes(const PoolData& pool);
// Every record that .RES's bytes hold, however many there are (a store leaves gamesPlayed); a
// record cut short or a field that is not a number is an error.
std::vector<ResultEntry> ResultRecords(const std::string& bytes, int location);
// .STA: the participants in standingsOrder 1 to participantCount, each with their totals; an
// entry that names no participant of the pool is error 5.
std::string StandingsFileBytes(const PoolData& pool, const StandingsTable& standings);

// .RES and .STA read as far as their records read, for a program that tells what is wrong with
// the files rather than refusing them: reading stops at the first field that is not an integer,
// or inside a record cut short by the end of the file, and `problem` says where ("record 2, field
// 3 is not an integer", "ends inside record 3, after 1 of its 3 integers"); it is empty when the
// whole file read as records. Nothing is checked against the pool.
struct ResultRecordsRead {
  std::vector<ResultEntry> records;
  std::string problem;
};
ResultRecordsRead ReadResultRecordsAsFarAsTheyGo(const std::string& bytes, int location);
// One .STA record as the file holds it.
struct StandingsRecord {
  std::int16_t participant = 0;
  std::int16_t pointsScored = 0;
  std::int16_t pointsLost = 0;
  std::int16_t bestPossible = 0;
  bool operator==(const StandingsRecord&) const = default;
};
struct StandingsRecordsRead {
  std::vector<StandingsRecord> records;
  std::string problem;
};
StandingsRecordsRead ReadStandingsRecordsAsFarAsTheyGo(const std::string& bytes, int location);

}  // namespace scorvane
