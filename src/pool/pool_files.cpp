/*
 * Turns the pool's files into the tables of PoolData and StandingsTable, and those tables back
 * into file bytes. The .CUR record has to be loaded first, because its counts decide how many
 * records the other loaders read. Each single-file loader parses and checks into locals before it
 * changes its target, and reports a failure as a PoolFileError naming the file. The byte builders
 * only return text and leave the writing to their callers. The two readers at the end keep the
 * records before a fault and describe it in words.
 */
#include "pool/pool_files.h"

#include <algorithm>
#include <array>
#include <memory>

#include "base/error.h"
#include "base/error_locations.h"
#include "base/number_forms.h"
#include "pool/field_reader.h"
#include "pool/record_writer.h"

namespace scorvane {

namespace {

// One record of .RES: the winning team, the losing team and the kind of result. Any kind but a
// tie reads as a win, as the results list shows it, so the kind is kept as is.
ResultEntry ReadResultRecord(FieldReader& reader) {
  // The fields carry no labels, so these reads must stay in the order in which ResultsFileBytes
  // writes them.
  ResultEntry entry;
  entry.winningTeam = reader.ReadInteger();
  entry.losingTeam = reader.ReadInteger();
  entry.resultKind = reader.ReadInteger();
  return entry;
}

// The name of one of the pool's files; the pool name is checked again here, so that no loader can
// open a file outside the pool's folder whatever filled the name.
std::string PoolFileName(const std::string& poolName, const char* ending, int location) {
  if (!IsPlainPoolName(poolName)) RaiseError(error::kAccessRefused, location, "pool name");
  return poolName + ending;
}

// Accepts 0 and the limit itself. The detail joins the label and the value, as in "team count 37"
// for a limit of 36.
void CheckCount(int value, int most, int location, const char* what) {
  if (value < 0 || value > most) {
    RaiseError(error::kValueOutOfRange, location, std::string(what) + " " + std::to_string(value));
  }
}

// Both counts serve as loop bounds over fixed tables, so they are checked before a loop starts,
// even when the pool was filled by other code.
void CheckCounts(const PoolData& pool, int location) {
  CheckCount(pool.participantCount, kMaxParticipants, location, "participant count");
  CheckCount(pool.teamCount, kMaxTeams, location, "team count");
}

bool HoldsQuote(const std::string& text) { return text.find('"') != std::string::npos; }

// What .DAT holds, read in full before any of it replaces the pool's tables.
struct DatContents {
  std::array<std::string, kMaxTeams + 1> teamName;
  std::array<std::string, kMaxTeams + 1> teamShortName;
  std::array<std::string, kMaxParticipants + 1> participantName;
  PickTable picks;
  std::array<std::string, 6> sheetTexts;
};

// The operator's words for a loader's error number.
std::string WhatIsWrong(int number) {
  switch (number) {
    case error::kFileNotFound:
      return "is missing";
    case error::kPastEndOfFile:
      return "ends before its last record";
    case error::kOverflow:
      return "holds a number beyond -32768 to 32767";
    case error::kValueOutOfRange:
      return "holds a count, team or participant outside the pool";
    case error::kOutOfMemory:
      return "is larger than a pool's file can be";
    case error::kAccessRefused:
      return "cannot be read here (access refused, or not a plain file name)";
    default:
      return "cannot be read";
  }
}

}  // namespace

// Passes on the number, location and detail of the wrapped failure, so a handler for NumberedError
// still sees the original error. The file name and the operator's words are added to it.
PoolFileError::PoolFileError(std::string file, const NumberedError& failure)
    : NumberedError(failure.number(), failure.location(), failure.detail()),
      file_(std::move(file)),
      problem_(WhatIsWrong(failure.number())) {}

// Each loader below names the file it was reading in its failure (PoolFileError): the name is the
// one it was given, since a loader of .CUR replaces poolName only once the record is whole.

void LoadTransfer(FileReader& files, PoolData& pool) try {
  std::string bytes = files.ReadFile(kTransferFile, location::kTransferOpen);
  FieldReader reader(bytes, location::kTransferFields);
  std::string poolName = reader.ReadText();
  float foreground = reader.ReadNumber();
  float background = reader.ReadNumber();
  float border = reader.ReadNumber();
  // The name becomes the stem of every other file name, so it is checked before the pool takes it
  // over.
  if (!IsPlainPoolName(poolName))
    RaiseError(error::kAccessRefused, location::kTransferName, poolName);

  pool.poolName = std::move(poolName);
  pool.screenForeground = foreground;
  pool.screenBackground = background;
  pool.screenBorder = border;
} catch (const NumberedError& failure) {
  throw PoolFileError(kTransferFile, failure);
}

void LoadCurrent(FileReader& files, PoolData& pool) try {
  // The file is found by the name the pool holds now, which the name inside the record may replace
  // further down.
  std::string bytes = files.ReadFile(PoolFileName(pool.poolName, ".CUR", location::kCurrentName),
                                     location::kCurrentOpen);
  FieldReader reader(bytes, location::kCurrentFields);
  // Everything is read into locals in record order, the same order in which CurrentRecordBytes
  // writes it.
  std::int16_t participantCount = reader.ReadInteger();
  std::int16_t teamCount = reader.ReadInteger();
  std::int16_t gamesPlayed = reader.ReadInteger();
  std::string poolName = reader.ReadText();
  std::int16_t carriedNumber = reader.ReadInteger();
  std::string poolTitle = reader.ReadText();
  std::string poolDate = reader.ReadText();
  std::string carriedText = reader.ReadText();

  // The counts become indexes into fixed tables in the later loaders, so a negative or too large
  // one must stop here.
  CheckCount(participantCount, kMaxParticipants, location::kCurrentCounts, "participant count");
  CheckCount(teamCount, kMaxTeams, location::kCurrentCounts, "team count");
  CheckCount(gamesPlayed, kMaxGames, location::kCurrentCounts, "games played");
  // Storing a result writes the record back with every text between quotes; a text holding a
  // quote would come back as other fields, so such a record is refused now rather than then.
  for (const std::string* text : {&poolName, &poolTitle, &poolDate, &carriedText}) {
    if (HoldsQuote(*text)) RaiseError(error::kPastEndOfFile, location::kCurrentQuote, *text);
  }
  // The recorded name can become the stem for .DAT, .RES and .STA, so it must meet the same rule
  // as a name that was asked for.
  if (!IsPlainPoolName(poolName)) {
    RaiseError(error::kAccessRefused, location::kCurrentPoolName, poolName);
  }

  // Nothing from here on raises an error, so the pool holds either its old record or the whole new
  // one.
  pool.participantCount = participantCount;
  pool.teamCount = teamCount;
  pool.gamesPlayed = gamesPlayed;
  pool.poolName = std::move(poolName);
  pool.carriedNumber = carriedNumber;
  pool.poolTitle = std::move(poolTitle);
  pool.poolDate = std::move(poolDate);
  pool.carriedText = std::move(carriedText);
} catch (const NumberedError& failure) {
  throw PoolFileError(pool.poolName + ".CUR", failure);
}

void LoadDat(FileReader& files, PoolData& pool) try {
  // Needs the counts that LoadCurrent put in the pool: .DAT does not state how many teams or
  // participants it holds.
  CheckCounts(pool, location::kDatCounts);
  std::string bytes =
      files.ReadFile(PoolFileName(pool.poolName, ".DAT", location::kDatName), location::kDatOpen);
  FieldReader reader(bytes, location::kDatFields);
  // The pick table alone has 91 rows of 37 strings, so the contents are kept on the heap instead
  // of the stack.
  auto dat = std::make_unique<DatContents>();

  for (int t = 1; t <= pool.teamCount; ++t) {
    dat->teamName[static_cast<size_t>(t)] = reader.ReadText();
    dat->teamShortName[static_cast<size_t>(t)] = reader.ReadText();
  }
  // An odd team count is rounded as in GameCount: 7 teams mean 4 pairs of team and confidence per
  // participant, 5 teams mean 2. A different count here would shift every field that follows.
  const int gameCount = GameCount(pool.teamCount);
  for (int p = 1; p <= pool.participantCount; ++p) {
    auto& row = dat->picks[static_cast<size_t>(p)];
    dat->participantName[static_cast<size_t>(p)] = reader.ReadText();
    for (int g = 1; g <= gameCount; ++g) {
      std::int16_t team = reader.ReadInteger();
      std::int16_t confidence = reader.ReadInteger();
      // The team number is used as an index just below, so it is checked first.
      if (team < 1 || team > pool.teamCount) {
        RaiseError(error::kValueOutOfRange, location::kDatPickTeam,
                   "participant " + std::to_string(p) + " team " + std::to_string(team));
      }
      // The pick is filed under its team, whatever the order of the pairs in the record. Teams
      // that no pair names keep the empty text, which means not picked.
      row[static_cast<size_t>(team)] = NumberText(confidence);
    }
  }
  // The array order is the file order, and the assignments below hand the texts out by that
  // position.
  for (std::string& text : dat->sheetTexts) text = reader.ReadText();

  // Whole tables are replaced, so names and picks of a larger pool loaded earlier do not remain
  // beyond the new counts.
  pool.teamName = std::move(dat->teamName);
  pool.teamShortName = std::move(dat->teamShortName);
  pool.participantName = std::move(dat->participantName);
  pool.picks = std::move(dat->picks);
  // Has to come after the picks are moved in, because it computes the numbers from pool.picks.
  ReadPickValues(pool);
  pool.sheetSubtitle = std::move(dat->sheetTexts[0]);
  pool.placeText1 = std::move(dat->sheetTexts[1]);
  pool.placeText2 = std::move(dat->sheetTexts[2]);
  pool.placeText3 = std::move(dat->sheetTexts[3]);
  pool.closingText1 = std::move(dat->sheetTexts[4]);
  pool.closingText2 = std::move(dat->sheetTexts[5]);
} catch (const NumberedError& failure) {
  throw PoolFileError(pool.poolName + ".DAT", failure);
}

void LoadResults(FileReader& files, PoolData& pool) try {
  // The local array below has room for kMaxGames entries after the unused index 0, so the count is
  // checked before it is filled.
  CheckCount(pool.gamesPlayed, kMaxGames, location::kResultsCount, "games played");
  std::string bytes = files.ReadFile(PoolFileName(pool.poolName, ".RES", location::kResultsName),
                                     location::kResultsOpen);
  FieldReader reader(bytes, location::kResultsFields);
  std::array<ResultEntry, kMaxGames + 1> entries{};
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    ResultEntry& entry = entries[static_cast<size_t>(g)];
    entry = ReadResultRecord(reader);
    // Teams are held to the table size here, not to the pool's team count. A result that passes
    // but names no game of the pool gives 0 in GameOfResult. The kind of result is not checked.
    for (int team : {entry.winningTeam, entry.losingTeam}) {
      if (team < 1 || team > kMaxTeams) {
        RaiseError(error::kValueOutOfRange, location::kResultsTeam,
                   "game " + std::to_string(g) + " team " + std::to_string(team));
      }
    }
  }
  // Copies only after all records have passed. Slots after gamesPlayed, including the one a
  // what-if game takes, keep what they held.
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    pool.results[static_cast<size_t>(g)] = entries[static_cast<size_t>(g)];
  }
} catch (const NumberedError& failure) {
  throw PoolFileError(pool.poolName + ".RES", failure);
}

void LoadStandingsFile(FileReader& files, const PoolData& pool, StandingsTable& totals,
                       StandingsOrder order) try {
  CheckCount(pool.participantCount, kMaxParticipants, location::kStandingsCount,
             "participant count");
  std::string bytes = files.ReadFile(PoolFileName(pool.poolName, ".STA", location::kStandingsName),
                                     location::kStandingsOpen);
  FieldReader reader(bytes, location::kStandingsFields);
  struct Row {
    std::int16_t participant, pointsScored, pointsLost, bestPossible;
  };
  // Rows stay in file order, where the record number is the standings position and the participant
  // number is a field of the record.
  std::array<Row, kMaxParticipants + 1> rows{};
  std::array<bool, kMaxParticipants + 1> named{};
  for (int k = 1; k <= pool.participantCount; ++k) {
    Row& row = rows[static_cast<size_t>(k)];
    row.participant = reader.ReadInteger();
    row.pointsScored = reader.ReadInteger();
    row.pointsLost = reader.ReadInteger();
    row.bestPossible = reader.ReadInteger();
    // Each participant once: a participant named twice means another is missing, whose totals
    // would silently stay as they were.
    if (row.participant < 1 || row.participant > pool.participantCount ||
        named[static_cast<size_t>(row.participant)]) {
      RaiseError(error::kValueOutOfRange, location::kStandingsParticipant,
                 "record " + std::to_string(k) + " participant " + std::to_string(row.participant));
    }
    // With as many records as participants, all in range and none repeated, every participant is
    // named exactly once. For 3 participants the numbers can only be 1, 2 and 3 in some order.
    named[static_cast<size_t>(row.participant)] = true;
  }
  for (int k = 1; k <= pool.participantCount; ++k) {
    const Row& row = rows[static_cast<size_t>(k)];
    // Totals go under the participant number, the order under the record number: if record 2 names
    // participant 5, the totals at 5 are set and standingsOrder[2] becomes 5.
    auto p = static_cast<size_t>(row.participant);
    totals.pointsScored[p] = row.pointsScored;
    totals.pointsLost[p] = row.pointsLost;
    totals.bestPossible[p] = row.bestPossible;
    // With any other setting the order already in the table is left alone and only the totals
    // change.
    if (order == StandingsOrder::kFromFile)
      totals.standingsOrder[static_cast<size_t>(k)] = row.participant;
  }
} catch (const NumberedError& failure) {
  throw PoolFileError(pool.poolName + ".STA", failure);
}

std::string LoadStoredPicks(FileReader& files, const std::string& poolName, PoolNaming naming,
                            PoolData& pool) {
  // LoadCurrent builds its file name from the pool, so the asked name has to be in place first.
  pool.poolName = poolName;
  LoadCurrent(files, pool);
  // LoadCurrent has just replaced poolName with the name in the record. It is saved here for the
  // caller before the next line can overwrite it.
  std::string recordedName = pool.poolName;
  // Decides which .DAT is read, and which .RES after it: the asked name's with kAsAsked, otherwise
  // the recorded name's.
  if (naming == PoolNaming::kAsAsked) pool.poolName = poolName;
  LoadDat(files, pool);
  return recordedName;
}

std::string LoadStoredPool(FileReader& files, const std::string& poolName, PoolNaming naming,
                           PoolData& pool) {
  std::string recordedName = LoadStoredPicks(files, poolName, naming, pool);
  // Before the first result the .RES file is not opened, so a new pool loads without one. Old
  // entries in pool.results are then left as they were, and gamesPlayed of 0 keeps them from
  // counting as stored.
  if (pool.gamesPlayed > 0) LoadResults(files, pool);
  return recordedName;
}

void LoadStoredTotals(FileReader& files, const PoolData& pool, StandingsTable& standings) {
  // Every row is set again, so nothing a what-if or a report left behind survives.
  std::fill(standings.pointsScored.begin(), standings.pointsScored.end(), 0);
  std::fill(standings.pointsLost.begin(), standings.pointsLost.end(), 0);
  std::fill(standings.bestPossible.begin(), standings.bestPossible.end(), 0);
  // Without stored games the totals are all 0 and .STA is not opened, so it may be missing.
  if (pool.gamesPlayed == 0) return;
  // kKeep leaves standingsOrder as the caller had it, since only the totals are wanted.
  LoadStandingsFile(files, pool, standings, StandingsOrder::kKeep);
}

// The three screen values are floats in the pool but are written as integers, halves to even, so
// 2.5 is written as 2.
std::string TransferBytes(const PoolData& pool) {
  return RecordWriter()
      .Text(pool.poolName)
      .Integer(RoundHalfEven(pool.screenForeground))
      .Integer(RoundHalfEven(pool.screenBackground))
      .Integer(RoundHalfEven(pool.screenBorder))
      .Line();
}

// The field order must match the reads in LoadCurrent. The texts go between quotes, which is why
// that loader refuses a quote inside them.
std::string CurrentRecordBytes(const PoolData& pool) {
  return RecordWriter()
      .Integer(pool.participantCount)
      .Integer(pool.teamCount)
      .Integer(pool.gamesPlayed)
      .Text(pool.poolName)
      .Integer(pool.carriedNumber)
      .Text(pool.poolTitle)
      .Text(pool.poolDate)
      .Text(pool.carriedText)
      .Line();
}

// Writes the layout that LoadDat reads: a line per team, a line per participant with one pick for
// each game, and a last line of six texts.
std::string DatBytes(const PoolData& pool) {
  CheckCounts(pool, location::kDatPicks);
  std::string bytes;
  for (int t = 1; t <= pool.teamCount; ++t) {
    bytes += RecordWriter()
                 .Text(pool.teamName[static_cast<size_t>(t)])
                 .Text(pool.teamShortName[static_cast<size_t>(t)])
                 .Line();
  }
  const int gameCount = GameCount(pool.teamCount);
  for (int p = 1; p <= pool.participantCount; ++p) {
    const auto& row = pool.picks[static_cast<size_t>(p)];
    RecordWriter record;
    record.Text(pool.participantName[static_cast<size_t>(p)]);
    for (int g = 1; g <= gameCount; ++g) {
      const int first = FirstTeamOf(g);
      const int second = SecondTeamOf(g);
      const bool onFirst = !row[static_cast<size_t>(first)].empty();
      const bool onSecond = second <= kMaxTeams && !row[static_cast<size_t>(second)].empty();
      // The two flags are equal when neither team or both teams have a pick text. The record has
      // room for exactly one pick per game, so either case is an error and no bytes are returned.
      if (onFirst == onSecond) {
        RaiseError(error::kValueOutOfRange, location::kDatPicks,
                   "participant " + std::to_string(p) + " game " + std::to_string(g));
      }
      const int team = onFirst ? first : second;
      // The pick text goes back to a number, so " 7" is written as 7 and LoadDat rebuilds the text
      // from it.
      record.Integer(team).Integer(ConfidenceValue(row[static_cast<size_t>(team)]));
    }
    bytes += record.Line();
  }
  bytes += RecordWriter()
               .Text(pool.sheetSubtitle)
               .Text(pool.placeText1)
               .Text(pool.placeText2)
               .Text(pool.placeText3)
               .Text(pool.closingText1)
               .Text(pool.closingText2)
               .Line();
  return bytes;
}

std::string ResultsFileBytes(const PoolData& pool) {
  CheckCount(pool.gamesPlayed, kMaxGames, location::kResultsCount, "games played");
  std::string bytes;
  // Results are written by slot, in the order they were stored, so reading them back restores the
  // same slots.
  for (int g = 1; g <= pool.gamesPlayed; ++g) {
    const ResultEntry& game = pool.results[static_cast<size_t>(g)];
    bytes += RecordWriter()
                 .Integer(game.winningTeam)
                 .Integer(game.losingTeam)
                 .Integer(game.resultKind)
                 .Line();
  }
  return bytes;
}

std::vector<ResultEntry> ResultRecords(const std::string& bytes, int location) {
  // Reads to the end of the bytes without a count from the pool. An unreadable field throws out of
  // the loop, and the records read before it are lost to the caller.
  FieldReader reader(bytes, location);
  std::vector<ResultEntry> records;
  while (!reader.AtEnd()) records.push_back(ReadResultRecord(reader));
  return records;
}

std::string StandingsFileBytes(const PoolData& pool, const StandingsTable& standings) {
  CheckCount(pool.participantCount, kMaxParticipants, location::kStandingsCount,
             "participant count");
  std::string bytes;
  // Lines are written from first place to last, so the line number carries the position.
  // LoadStandingsFile recovers the order from it with kFromFile.
  for (int position = 1; position <= pool.participantCount; ++position) {
    const int participant = standings.standingsOrder[static_cast<size_t>(position)];
    // The number comes from the standings order and indexes the totals, so an entry that was never
    // set, which is 0, is refused before it is used.
    if (participant < 1 || participant > pool.participantCount) {
      RaiseError(
          error::kValueOutOfRange, location::kStandingsParticipant,
          "position " + std::to_string(position) + " participant " + std::to_string(participant));
    }
    const auto p = static_cast<size_t>(participant);
    bytes += RecordWriter()
                 .Integer(participant)
                 .Integer(standings.pointsScored[p])
                 .Integer(standings.pointsLost[p])
                 .Integer(standings.bestPossible[p])
                 .Line();
  }
  return bytes;
}

namespace {

// The records of a file of integer records, as far as they read.
template <size_t Fields>
struct IntegerRecords {
  // Holds whole records only: the fields of a record that breaks off are not kept.
  std::vector<std::array<std::int16_t, Fields>> records;
  std::string problem;  // empty when the whole file read as records
};

// Reads records of a fixed number of integers and stops at the first fault. It returns what came
// before with a description, so damage in a late record does not hide the earlier ones.
template <size_t Fields>
IntegerRecords<Fields> ReadIntegerRecords(const std::string& bytes, int location) {
  IntegerRecords<Fields> read;
  FieldReader reader(bytes, location);
  while (!reader.AtEnd()) {
    std::array<std::int16_t, Fields> record{};
    for (size_t field = 0; field < Fields; ++field) {
      // The outer loop has already ruled out an end before field 0, so this is always an end in
      // mid-record. Four integers read as records of three give "ends inside record 2, after 1 of
      // its 3 integers".
      if (reader.AtEnd()) {
        read.problem = "ends inside record " + std::to_string(read.records.size() + 1) +
                       ", after " + std::to_string(field) + " of its " + std::to_string(Fields) +
                       " integers";
        return read;
      }
      try {
        record[field] = reader.ReadInteger();
      } catch (const NumberedError&) {
        // The error becomes text instead of travelling on. Record and field are counted from 1: a
        // bad second field in the first record is "record 1, field 2".
        read.problem = "record " + std::to_string(read.records.size() + 1) + ", field " +
                       std::to_string(field + 1) + " is not an integer";
        return read;
      }
    }
    // Reached only when all fields have been read, which keeps records.size() + 1 the number of
    // the record in progress.
    read.records.push_back(record);
  }
  return read;
}

}  // namespace

ResultRecordsRead ReadResultRecordsAsFarAsTheyGo(const std::string& bytes, int location) {
  // Three integers make a result record, as in ReadResultRecord, and are handed on in the same
  // order. Team numbers are not checked against any pool.
  IntegerRecords<3> read = ReadIntegerRecords<3>(bytes, location);
  ResultRecordsRead results;
  for (const auto& fields : read.records)
    results.records.push_back({fields[0], fields[1], fields[2]});
  results.problem = std::move(read.problem);
  return results;
}

StandingsRecordsRead ReadStandingsRecordsAsFarAsTheyGo(const std::string& bytes, int location) {
  // Four integers make a standings record, in the order StandingsFileBytes writes them. Unlike
  // LoadStandingsFile, this accepts repeated or out-of-range participants, so the caller must
  // check a number before using it as an index.
  IntegerRecords<4> read = ReadIntegerRecords<4>(bytes, location);
  StandingsRecordsRead standings;
  for (const auto& fields : read.records) {
    standings.records.push_back({fields[0], fields[1], fields[2], fields[3]});
  }
  standings.problem = std::move(read.problem);
  return standings;
}

}  // namespace scorvane
